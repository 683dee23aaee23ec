// The material widget of the edit dialogs, the material result pane of the full colour
// dialog and its extended material panel.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "dialogsfixture.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/fullresult.h"
#include "tablekit/lineedit.h"
#include "editor/dialogs/materialwidget.h"
#include "editor/dialogs/materialwidgetattrext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <TDataStd_Integer.hxx>
#include <TDataStd_Real.hxx>
#include <AIS_InteractiveObject.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <TPrsStd_AISPresentation.hxx>

using brvtest::DialogAnswerer;
using namespace dialogstest;

namespace {

// A user's pick sets the index and fires activated(int); setCurrentIndex() alone does not fire it.
// The signal is therefore emitted by hand, after the index is set, so that a slot reading
// currentIndex() sees the new value.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Searches the whole subtree by object name and type; with T = QWidget a label or an edit matches
// alike. On a miss it returns null, and since callers dereference the result at once, the warning
// is what tells which name was wrong.
template <class T> T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// Slots 0/i of the object that carry any attribute.
QList<int> writtenSlots(const TDF_Label &object)
{
    QList<int> written;
    // The lookup must not change the document it inspects, so a missing properties label is
    // reported as an empty list instead of being created.
    const TDF_Label properties = objectChild(object, {0}, false);
    if (properties.IsNull())
        return written;
    // The list comes out in ascending slot order, which the exact comparisons with QList<int> rely
    // on. A slot above 21 would go unnoticed here, so the bound has to grow with the slots.
    for (int i = 1; i <= 21; ++i) {
        const TDF_Label slot = properties.FindChild(i, false);
        // A label can exist without carrying data, so its presence alone does not count as
        // written.
        if (!slot.IsNull() && slot.NbAttributes() > 0)
            written << i;
    }
    return written;
}

// QVERIFY leaves just this helper when saving fails: the failure is recorded, but the calling test
// runs on.
void writePicture(const QString &path, const QColor &colour)
{
    // Twice as wide as high, so that fitting and turning the picture give sizes that can be told
    // apart in previewShowsTextureOrColour().
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named explicitly because one caller saves under a name without a suffix, from
    // which Qt could not derive it.
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

// Drives the widgets through their named children and then checks the record or the document
// behind them. QtTest runs init() and cleanup() around each test function and each data row, so
// every row gets its own document. For a MaterialWidget the pattern is: build it on an object,
// change fields, open a command, call apply(), commit, then read the slots under 0. The pane and
// the extended panel are instead given an ObjectMaterial, which they change in place.
class TestMaterialWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // MaterialWidget
    void objectWithoutAppearanceShowsDefaults();
    void onlyRotationWritesOnlyRotation();
    void colourChangeWithoutModulationUpdatesPresentation();
    void autoRepeatDisablesRepeatFields();
    void coefficients_data();
    void coefficients();
    void typedTextureName_data();
    void typedTextureName();
    void chosenTextureFile_data();
    void chosenTextureFile();
    void chosenFileWithoutSuffixIsRefused();
    void cancelledFileDialog();
    void previewOpensFullDialogAndTakesItsValues();
    void previewShowsTextureOrColour();

    // Full_Result
    void resultPaneLists();
    void resultPaneCurrentItem_data();
    void resultPaneCurrentItem();
    void choosingCurrentMaterialRestoresRecord();
    void extensionPanelOpensAndCloses();

    // MaterialWidgetAttrExt
    void panelEditsRecord();

private:
    TDF_Label box(const QString &name = QStringLiteral("box"));

    // One environment serves the whole run. init() and cleanup() do not reset it, so pictures
    // written by one test are still there for the next; tests write the files they need
    // themselves.
    brvtest::TestEnv m_env;
    Handle(TDocStd_Document) m_document;
};

void TestMaterialWidgets::initTestCase()
{
    initGlobals(m_env);
}

void TestMaterialWidgets::init()
{
    // Display mode and library materials live outside the document, so a new document alone would
    // not undo what a test did to them: onlyRotationWritesOnlyRotation() sets mode 1 and the
    // result pane tests add library records.
    m_document = newActiveDocument();
    setDisplayMode(0);
    clearLibraryMaterials();
}

void TestMaterialWidgets::cleanup()
{
    closeActiveDocument(m_document);
}

// Uses the document made by init(), so it can be called from a test body but not from a _data()
// function, which runs before init().
TDF_Label TestMaterialWidgets::box(const QString &name)
{
    return addBox(m_document, QStringLiteral("Box"), name);
}

void TestMaterialWidgets::objectWithoutAppearanceShowsDefaults()
{
    const TDF_Label object = box();
    MaterialWidget widget(object);
    QCOMPARE(child<QComboBox>(&widget, "matCombo")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&widget, "matCombo")->count(), materialTable()->materialNames.size());
    QVERIFY(!child<QCheckBox>(&widget, "domodulate")->isChecked());
    QVERIFY(!child<QCheckBox>(&widget, "autorepeat")->isChecked());
    QCOMPARE(child<QComboBox>(&widget, "rotate")->currentIndex(), 0);
    auto *texture = child<LineEdit>(&widget, "textureField");
    QVERIFY(texture->text().isEmpty());
    // The hint is what tells the user that no texture is set; the text itself must stay empty.
    QCOMPARE(texture->hintText(), QStringLiteral("Текстура не задана"));
    for (const char *name : {"scalex", "scaley", "repeatex", "repeatey"}) {
        QCOMPARE(child<QLineEdit>(&widget, name)->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(&widget, name)->width(), 50);
    }
    QCOMPARE(child<QLabel>(&widget, "labelMat")->size(), QSize(80, 120));
    // The colour the widget holds is what the full dialog is given: 190, 190, 190.
    QColor shown;
    // The handler has to be registered before the press: the press opens the modal dialog and
    // returns after it is closed. By then the handler has filled the captured variable, so it can
    // be compared straight away.
    onNextModal("Color_Dialog", [&shown](QWidget *w) {
        auto *dialog = static_cast<Color_Dialog *>(w);
        shown = dialog->color();
        // Rejecting leaves the widget's values as they were, which the check below needs: apply()
        // must find nothing to write.
        dialog->reject();
    });
    QTest::mousePress(child<QLabel>(&widget, "labelMat"), Qt::LeftButton);
    QCOMPARE(shown, QColor(190, 190, 190));

    m_document->NewCommand();
    widget.apply();
    // Applying an untouched widget must leave the command without changes, so that merely opening
    // and confirming an edit dialog does not give the object an appearance of its own.
    QVERIFY(!commitChanged(m_document));
    QVERIFY(writtenSlots(object).isEmpty());
}

void TestMaterialWidgets::onlyRotationWritesOnlyRotation()
{
    setDisplayMode(1);
    const TDF_Label object = box();
    MaterialWidget widget(object);
    choose(child<QComboBox>(&widget, "rotate"), 2);
    m_document->NewCommand();
    widget.apply();
    QVERIFY(commitChanged(m_document));
    // Slot 17 holds the rotation as the index of the combo entry, here 2. The untouched fields
    // must not be written with their defaults.
    QCOMPARE(writtenSlots(object), QList<int>{17});
    int code = -1;
    QVERIFY(integerAt(object, {0, 17}, &code));
    QCOMPARE(code, 2);
    Handle(TPrsStd_AISPresentation) presentation;
    QVERIFY(object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    // Either state will do: no interactive object has been built yet, or there is one without a
    // material of its own. A rotation alone must not put a material on it.
    QVERIFY(presentation->GetAIS().IsNull() || !presentation->GetAIS()->HasMaterial());
}

void TestMaterialWidgets::colourChangeWithoutModulationUpdatesPresentation()
{
    const TDF_Label object = box();
    MaterialWidget widget(object);
    onNextModal("Color_Dialog", [](QWidget *w) {
        // Changing one component is enough to show that the other two are carried over: the
        // default 190, 190, 190 becomes 190, 20, 190.
        w->findChild<QSpinBox *>(QStringLiteral("spin_green"))->setValue(20);
        static_cast<QDialog *>(w)->accept();
    });
    QTest::mousePress(child<QLabel>(&widget, "labelMat"), Qt::LeftButton);
    m_document->NewCommand();
    widget.apply();
    QVERIFY(commitChanged(m_document));
    // The colour goes into slot 1 as a whole triple, and neither a material number nor the
    // modulation flag is written along with it.
    QCOMPARE(writtenSlots(object), QList<int>{1});
    QVector<int> colour;
    QVERIFY(integerArrayAt(object, {0, 1}, &colour));
    QCOMPARE(colour, QVector<int>({190, 20, 190}));
    Handle(TPrsStd_AISPresentation) presentation;
    QVERIFY(object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    QVERIFY(!presentation->GetAIS().IsNull());
    QVERIFY(presentation->GetAIS()->HasMaterial());
    const Quantity_Color diffuse =
        presentation->GetAIS()->Attributes()->ShadingAspect()->Material(Aspect_TOFM_FRONT_SIDE).DiffuseColor();
    // The presentation holds components as fractions from 0 to 1, so 20 comes back as about 0.078;
    // rounding after the multiplication absorbs the floating point error.
    QCOMPARE(qRound(diffuse.Green() * 255), 20);
}

void TestMaterialWidgets::autoRepeatDisablesRepeatFields()
{
    MaterialWidget widget(box());
    auto *autoRepeat = child<QCheckBox>(&widget, "autorepeat");
    // Labels and edit fields are fetched as plain QWidget, since the test is interested in nothing
    // but their enabled state.
    const QList<QWidget *> repeat = {child<QWidget>(&widget, "labrx"), child<QWidget>(&widget, "repeatex"),
                                     child<QWidget>(&widget, "labry"), child<QWidget>(&widget, "repeatey")};
    for (QWidget *w : repeat)
        QVERIFY(w->isEnabled());
    // The click is aimed near the left edge at half height. A check box reacts on its indicator
    // and text, and the centre of a box stretched by its layout may lie outside both.
    QTest::mouseClick(autoRepeat, Qt::LeftButton, {}, QPoint(5, autoRepeat->height() / 2));
    QVERIFY(autoRepeat->isChecked());
    for (QWidget *w : repeat)
        QVERIFY(!w->isEnabled());
    // The scale stays editable: automatic repeat takes over the repeat counts and nothing else.
    QVERIFY(child<QWidget>(&widget, "scalex")->isEnabled());
    QTest::mouseClick(autoRepeat, Qt::LeftButton, {}, QPoint(5, autoRepeat->height() / 2));
    for (QWidget *w : repeat)
        QVERIFY(w->isEnabled());
}

// Each row gives the typed text, the text the field shows afterwards, whether apply() writes the
// value and how the refusal begins. A refused entry falls back to the previous value, which is the
// default 1 in these rows.
void TestMaterialWidgets::coefficients_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("refusal"); // the start of the message; empty when taken
    QTest::newRow("number") << "2.50" << "2,5" << true << "";
    QTest::newRow("decimal comma") << "2,5" << "2,5" << true << "";
    QTest::newRow("letters") << "ab" << "1" << false << "«Масштаб по Y»: «ab» не число";
    QTest::newRow("negative") << "-2" << "1" << false << "«Масштаб по Y»: «-2» вне допустимых пределов.";
    // The difference is too small to count as a change: the field shows 1 again, no message
    // appears and nothing is written.
    QTest::newRow("tiny change") << "1.00000001" << "1" << false << "";
    // The field reads what it shows itself from six digits on ("1e+06"): an exponent.
    QTest::newRow("exponent") << "2,5e-1" << "0,25" << true << "";
    QTest::newRow("exponent as shown") << "1e+06" << "1e+06" << true << "";
    QTest::newRow("exponent after group blanks") << "1 000e3" << "1" << false << "«Масштаб по Y»: «1 000e3» не число";
    // Together with the row for 1e+06 this brackets the upper bound: one million is taken, two
    // million is not.
    QTest::newRow("exponent past the bound") << "2e6" << "1" << false << "«Масштаб по Y»: «2e6» вне допустимых пределов.";
}

void TestMaterialWidgets::coefficients()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, written);
    QFETCH(QString, refusal);
    const TDF_Label object = box();
    MaterialWidget widget(object);
    auto *scaleY = child<QLineEdit>(&widget, "scaley");
    brvtest::DialogAnswerer answers;
    // Answers whatever message box comes up with Ok; without it, a refusal would leave the test
    // waiting in a modal box.
    answers.always(QMessageBox::Ok);
    retype(scaleY, typed);
    QCOMPARE(scaleY->text(), shown);
    if (!refusal.isEmpty()) {
        // The message need not have been answered when retype() returns, hence the wait instead of
        // a plain comparison.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(refusal), qPrintable(answers.texts().first()));
    }
    m_document->NewCommand();
    widget.apply();
    m_document->CommitCommand();
    // Slot 12 is the scale along Y. A refused or unchanged value must leave the object with no
    // slot written at all, not with a stored 1.
    QCOMPARE(writtenSlots(object), written ? QList<int>{12} : QList<int>{});
}

// "@" stands for the application folder with its trailing slash and is replaced in the test body.
void TestMaterialWidgets::typedTextureName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("relative under the folder") << "oak.png" << "oak.png" << "oak.png";
    // What is stored and what is shown differ here: the document gets the name relative to the
    // texture folder, while the field keeps the path as it was typed.
    QTest::newRow("full path under the folder") << "@textures/oak.png" << "oak.png" << "@textures/oak.png";
    QTest::newRow("full path elsewhere") << "@elsewhere.png" << "@elsewhere.png" << "@elsewhere.png";
    // The name is dropped and the field returns to its former content, which is empty because the
    // object had no texture.
    QTest::newRow("missing file") << "nothing.png" << "" << "";
}

void TestMaterialWidgets::typedTextureName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const QString app = m_env.appDir() + QLatin1Char('/');
    typed.replace(QLatin1Char('@'), app);
    stored.replace(QLatin1Char('@'), app);
    shown.replace(QLatin1Char('@'), app);
    writePicture(m_env.path(QStringLiteral("textures/oak.png")), Qt::darkYellow);
    writePicture(m_env.path(QStringLiteral("elsewhere.png")), Qt::blue);
    const TDF_Label object = box();
    MaterialWidget widget(object);
    auto *field = child<LineEdit>(&widget, "textureField");
    retype(field, typed);
    QCOMPARE(field->text(), shown);
    m_document->NewCommand();
    widget.apply();
    m_document->CommitCommand();
    QString file;
    // For the missing file there must be no text in slot 10 at all. This differs from a texture
    // that was removed, which leaves an empty text there, see cancelledFileDialog().
    QCOMPARE(textAt(object, {0, 10}, &file), !stored.isEmpty());
    QCOMPARE(file, stored);
}

void TestMaterialWidgets::chosenTextureFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("inside the folder") << "textures/oak.png" << "oak.png";
    // The path leads to the same picture, but the folder name is compared with regard to case, so
    // the file counts as lying elsewhere and keeps its full path.
    QTest::newRow("folder in other case") << "Textures/oak.png" << "@Textures/oak.png";
}

void TestMaterialWidgets::chosenTextureFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    const QString app = m_env.appDir() + QLatin1Char('/');
    stored.replace(QLatin1Char('@'), app);
    writePicture(m_env.path(QStringLiteral("textures/oak.png")), Qt::darkYellow);
    // The link makes the second spelling a real path where file names are case sensitive. Its
    // result is not checked: on a later row the link may already be there from an earlier one.
    QFile::link(m_env.path(QStringLiteral("textures")), m_env.path(QStringLiteral("Textures")));
    const TDF_Label object = box();
    MaterialWidget widget(object);
    DialogAnswerer answers;
    // Has to be queued before the click, because the file dialog is modal and the click does not
    // return until it has been answered.
    answers.file(m_env.path(chosen));
    QTest::mouseClick(child<QToolButton>(&widget, "changeText"), Qt::LeftButton);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Выберите текстуру")});
    QCOMPARE(child<LineEdit>(&widget, "textureField")->text(), stored);
    // The folder is remembered as it was chosen: absolutePath() does not resolve links, so the
    // second row expects "Textures", not the link's target.
    QCOMPARE(lastFolder(), QFileInfo(m_env.path(chosen)).absolutePath());
    m_document->NewCommand();
    widget.apply();
    m_document->CommitCommand();
    QCOMPARE(writtenSlots(object), QList<int>{10});
    QString file;
    QVERIFY(textAt(object, {0, 10}, &file));
    QCOMPARE(file, stored);
}

void TestMaterialWidgets::chosenFileWithoutSuffixIsRefused()
{
    // The content is a valid PNG, so the missing suffix is the sole reason for the refusal.
    writePicture(m_env.path(QStringLiteral("textures/plain")), Qt::red);
    MaterialWidget widget(box());
    DialogAnswerer answers;
    // Answers are used up in order: first the file dialog, then the error box that follows it. The
    // count of 2 below confirms that both appeared.
    answers.file(m_env.path(QStringLiteral("textures/plain"))).button(QMessageBox::Close);
    QTest::mouseClick(child<QToolButton>(&widget, "changeText"), Qt::LeftButton);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.seen().at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("Неверный формат файла"));
    QVERIFY(child<LineEdit>(&widget, "textureField")->text().isEmpty());
}

void TestMaterialWidgets::cancelledFileDialog()
{
    writePicture(m_env.path(QStringLiteral("textures/oak.png")), Qt::darkYellow);
    const TDF_Label object = box();
    m_document->NewCommand();
    // The texture is stored and committed before the widget is built, since the widget is to show
    // it from the start.
    setTextAt(object, {0, 10}, QStringLiteral("oak.png"));
    m_document->CommitCommand();
    MaterialWidget widget(object);
    auto *field = child<LineEdit>(&widget, "textureField");
    QCOMPARE(field->text(), QStringLiteral("oak.png"));

    // With a texture: asked whether to remove it; No keeps it, Yes removes it.
    DialogAnswerer answers;
    // Four answers for two clicks. The first click uses reject and No, the second reject and Yes,
    // so entry 1 of the list of seen dialogs is the first question box.
    answers.reject().button(QMessageBox::No).reject().button(QMessageBox::Yes);
    QTest::mouseClick(child<QToolButton>(&widget, "changeText"), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("oak.png"));
    QTest::mouseClick(child<QToolButton>(&widget, "changeText"), Qt::LeftButton);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(answers.count(), 4);
    QCOMPARE(answers.seen().at(1).title, QStringLiteral("Не выбрана текстура"));
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("Удалить текущую текстуру?"));

    // Without a texture nothing is asked.
    DialogAnswerer more;
    more.reject();
    QTest::mouseClick(child<QToolButton>(&widget, "changeText"), Qt::LeftButton);
    // One dialog seen, the file dialog itself: cancelling with an empty field is not followed by a
    // question.
    QCOMPARE(more.count(), 1);

    m_document->NewCommand();
    widget.apply();
    m_document->CommitCommand();
    // Preset to a text that cannot be the result, so that the empty string afterwards is known to
    // come from the document. Removing a stored texture overwrites slot 10 with an empty text, and
    // reading it still succeeds.
    QString file = QStringLiteral("unchanged");
    QVERIFY(textAt(object, {0, 10}, &file));
    QVERIFY(file.isEmpty());
}

void TestMaterialWidgets::previewOpensFullDialogAndTakesItsValues()
{
    const TDF_Label object = box();
    MaterialWidget widget(object);
    onNextModal("Color_Dialog", [](QWidget *w) {
        auto *dialog = static_cast<Color_Dialog *>(w);
        // Base material 4 from the pane's combo, then the extended panel's rotation.
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("selectTexture"));
        const int common = combo->findText(QStringLiteral("=== Общие материалы ==="));
        // The base materials follow their heading, so number n stands at heading + 1 + n. With the
        // library empty, the heading is entry 1 and material 4 is entry 6.
        choose(combo, common + 1 + 4);
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("extAttrib")), Qt::LeftButton);
        // The rotation combo belongs to the extended panel, which exists once the button has been
        // clicked; searching for it earlier would give null.
        choose(w->findChild<QComboBox *>(QStringLiteral("rotate")), 1);
        dialog->findChild<QSpinBox *>(QStringLiteral("spin_blue"))->setValue(7);
        dialog->accept();
    });
    QTest::mousePress(child<QLabel>(&widget, "labelMat"), Qt::LeftButton);
    // Both values were set inside the dialog, one in the pane and one in the extended panel, and
    // reach the widget's own combos when the dialog is accepted.
    QCOMPARE(child<QComboBox>(&widget, "matCombo")->currentIndex(), 4);
    QCOMPARE(child<QComboBox>(&widget, "rotate")->currentIndex(), 1);
    m_document->NewCommand();
    widget.apply();
    m_document->CommitCommand();
    int number = -1;
    QVERIFY(integerAt(object, {0, 2}, &number));
    QCOMPARE(number, 4);
    QVector<int> colour;
    QVERIFY(integerArrayAt(object, {0, 1}, &colour));
    QCOMPARE(colour.at(2), 7);
    int code = -1;
    QVERIFY(integerAt(object, {0, 17}, &code));
    QCOMPARE(code, 1);
}

void TestMaterialWidgets::previewShowsTextureOrColour()
{
    writePicture(m_env.path(QStringLiteral("textures/red.png")), QColor(255, 0, 0));
    const TDF_Label object = box();
    m_document->NewCommand();
    setTextAt(object, {0, 10}, QStringLiteral("red.png"));
    // Green is stored without the modulation flag, so the first preview must ignore it and show
    // the picture in plain red.
    setIntegerArrayAt(object, {0, 1}, {0, 255, 0});
    m_document->CommitCommand();
    MaterialWidget widget(object);
    auto *preview = child<QLabel>(&widget, "labelMat");
    // Texture alone, fitted into 80 x 120 keeping its 2:1 shape.
    QImage shown = preview->pixmap()->toImage();
    // The 16 x 8 picture is scaled by the smaller of 80/16 = 5 and 120/8 = 15, which gives 80 x
    // 40.
    QCOMPARE(shown.size(), QSize(80, 40));
    QCOMPARE(QColor(shown.pixel(10, 10)), QColor(255, 0, 0));
    // A quarter turn fits the texture into the swapped size and turns it.
    choose(child<QComboBox>(&widget, "rotate"), 1);
    // The picture is fitted into 120 x 80 first: the smaller of 7.5 and 10 gives 120 x 60, and the
    // turn makes that 60 x 120. Turning first and fitting afterwards into the wrong size would cut
    // or shrink it.
    QCOMPARE(preview->pixmap()->size(), QSize(60, 120));
    // Modulated with green: red times green is black.
    QTest::mouseClick(child<QCheckBox>(&widget, "domodulate"), Qt::LeftButton, {},
                      QPoint(5, child<QCheckBox>(&widget, "domodulate")->height() / 2));
    shown = preview->pixmap()->toImage();
    // Multiplied component by component: 255 x 0, 0 x 255 and 0 x 0 are all zero.
    QCOMPARE(QColor(shown.pixel(10, 10)), QColor(0, 0, 0));
    // Without texture: the shaded disc, transparent in the corner.
    retype(child<LineEdit>(&widget, "textureField"), QString());
    shown = preview->pixmap()->toImage();
    // The disc is bounded by the shorter side of the 80 x 120 label. Pixel (0, 0) lies in the
    // corner of that square, outside the circle.
    QCOMPARE(shown.size(), QSize(80, 80));
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
}

void TestMaterialWidgets::resultPaneLists()
{
    // Makes a library record that differs from the others in name and category alone. The records
    // are handed to setLibraryMaterial() and not deleted by the test.
    const auto library = [](const QString &name, int category) {
        auto *record = new ObjectMaterial;
        record->name = name;
        record->category = category;
        record->look.material = 2;
        return record;
    };
    // Added out of order on purpose of the check: the list must come out as 1001, 1002, 1004,
    // whatever the order of insertion.
    setLibraryMaterial(library(QStringLiteral("Бук"), 60), 1002);
    setLibraryMaterial(library(QStringLiteral("=Дерево="), 60), 1001);
    setLibraryMaterial(library(QStringLiteral("Плитка"), 50), 1003);
    setLibraryMaterial(library(QStringLiteral("Ясень"), 60), 1004);

    ObjectMaterial record;
    record.look.material = 2;
    record.look.textureFile = QStringLiteral("x.png");
    // The dialog is declared after the record and so destroyed before it. This order matters,
    // since the pane works on the record through the pointer it is given.
    Color_Dialog dialog(false);
    auto *pane = static_cast<Full_Result *>(dialog.resultPane);
    pane->setObjectMaterial(&record);
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("selectTexture"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The current material comes first, then the library, then the heading and the base materials.
    // The record of category 50 must be absent; those of category 60 are listed.
    QStringList expected = {QStringLiteral("Текущий материал"), QStringLiteral("=Дерево="), QStringLiteral("Бук"),
                            QStringLiteral("Ясень"), QStringLiteral("=== Общие материалы ===")};
    expected += materialTable()->materialNames;
    QCOMPARE(items, expected);
    QCOMPARE(combo->currentIndex(), 0); // a texture differs from every library record
}

void TestMaterialWidgets::resultPaneCurrentItem_data()
{
    QTest::addColumn<bool>("libraryMatch");
    QTest::addColumn<QString>("current");
    // Rows are built after initTestCase() but before init(), so the material table must not depend
    // on anything init() sets up.
    QTest::newRow("base material 3") << false << materialTable()->materialNames.at(3);
    QTest::newRow("library first") << true << QStringLiteral("Бук");
}

void TestMaterialWidgets::resultPaneCurrentItem()
{
    QFETCH(bool, libraryMatch);
    QFETCH(QString, current);
    auto *beech = new ObjectMaterial;
    beech->name = QStringLiteral("Бук");
    beech->category = 60;
    // With 3 both the library record and base material 3 fit, and the library entry must win. With
    // 5 the library record does not fit, and the choice falls to the base material.
    beech->look.material = libraryMatch ? 3 : 5;
    setLibraryMaterial(beech, 1002);
    ObjectMaterial record;
    record.look.material = 3;
    // The library record keeps its default red, yet it is still found in the second row: a
    // different colour does not prevent a match.
    record.look.red = 9;
    Color_Dialog dialog(false);
    static_cast<Full_Result *>(dialog.resultPane)->setObjectMaterial(&record);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("selectTexture"))->currentText(), current);
    QCOMPARE(dialog.color(), QColor(9, 0, 0));
}

void TestMaterialWidgets::choosingCurrentMaterialRestoresRecord()
{
    ObjectMaterial record;
    record.name = QStringLiteral("Свой");
    record.look.textureFile = QStringLiteral("oak.png");
    record.look.scaleX = 2.0;
    record.category = 12;
    record.look.material = 1;
    record.look.red = 10;
    record.look.green = 20;
    record.look.blue = 30;
    record.look.modulate = 1;
    record.look.rotation = 2;
    // Copied before the pane gets the record, because choosing an entry overwrites the record
    // itself.
    ObjectMaterial expected = record;
    expected.category = 70;

    Color_Dialog dialog(false);
    auto *pane = static_cast<Full_Result *>(dialog.resultPane);
    pane->setObjectMaterial(&record);
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("selectTexture"));
    // The last entry is the last base material, which replaces the look but leaves the name alone
    // and sets the category to 70.
    choose(combo, combo->count() - 1);
    QCOMPARE(record.name, QStringLiteral("Свой"));
    QCOMPARE(record.category, 70);
    QVERIFY(record.look.textureFile.isEmpty());
    QCOMPARE(record.look.material, materialTable()->materialNumber(materialTable()->materialNames.size() - 1));
    choose(combo, 0);
    QCOMPARE(record.look.textureFile, expected.look.textureFile);
    QCOMPARE(record.look.scaleX, expected.look.scaleX);
    // Going back to entry 0 restores the look but not the category: the record stays at 70, while
    // the pane's saved copy still holds the original 12.
    QCOMPARE(record.category, 70);
    QCOMPARE(record.look.material, expected.look.material);
    QCOMPARE(QColor(record.look.red, record.look.green, record.look.blue), QColor(10, 20, 30));
    QCOMPARE(record.look.modulate, expected.look.modulate);
    QCOMPARE(record.look.rotation, expected.look.rotation);
    QCOMPARE(dialog.color(), QColor(10, 20, 30));
    QCOMPARE(pane->savedMaterial->category, 12);
}

void TestMaterialWidgets::extensionPanelOpensAndCloses()
{
    ObjectMaterial record;
    Color_Dialog dialog(false);
    static_cast<Full_Result *>(dialog.resultPane)->setObjectMaterial(&record);
    auto *toggle = dialog.findChild<QToolButton *>(QStringLiteral("extAttrib"));
    QCOMPARE(toggle->text(), QStringLiteral(">"));
    QCOMPARE(toggle->toolTip(), QStringLiteral("Подробнее"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("<"));
    QCOMPARE(dialog.width(), 800);
    // A QPointer turns null when its object is deleted, so the check after closing can tell that
    // the panel is really gone and not merely hidden. A plain pointer would dangle there.
    QPointer<MaterialWidgetAttrExt> panel = dialog.findChild<MaterialWidgetAttrExt *>();
    QVERIFY(panel);
    // A combo choice is shown by the panel at once.
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("selectTexture"));
    const int common = combo->findText(QStringLiteral("=== Общие материалы ==="));
    choose(combo, common + 1 + 6);
    QCOMPARE(panel->findChild<QComboBox *>(QStringLiteral("matCombo"))->currentIndex(), 6);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral(">"));
    // Checked right after the click, without waiting: the panel must already be destroyed when the
    // click returns.
    QVERIFY(!panel);
    QCOMPARE(dialog.width(), 550);
}

void TestMaterialWidgets::panelEditsRecord()
{
    ObjectMaterial record;
    record.look.scaleX = 1.0;
    record.look.material = 2;
    // Unlike MaterialWidget, the panel has no apply() step here: each accepted change is expected
    // in the record at once. The record must therefore outlive the panel.
    MaterialWidgetAttrExt panel(&record);
    // Counts requests to redraw the preview over the whole test: one for the material, none for
    // the scale and automatic repeat, then one each for rotation and modulation, 3 in the end.
    QSignalSpy preview(&panel, &MaterialWidgetAttrExt::updateMatPreview);
    QCOMPARE(panel.findChild<QComboBox *>(QStringLiteral("matCombo"))->currentIndex(), 2);

    choose(panel.findChild<QComboBox *>(QStringLiteral("matCombo")), 7);
    QCOMPARE(record.look.material, 7);
    QCOMPARE(preview.count(), 1);

    auto *scaleX = panel.findChild<QLineEdit *>(QStringLiteral("scalex"));
    retype(scaleX, QStringLiteral("2.50"));
    QCOMPARE(record.look.scaleX, 2.5);
    QCOMPARE(scaleX->text(), QStringLiteral("2,5"));
    {
        // Kept in its own block so that the answerer is gone before the rest of the test. A single
        // answer is queued, as exactly one message is expected.
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        retype(scaleX, QStringLiteral("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
    }
    // A refusal goes back to the last accepted value, 2,5, and not to the initial 1.
    QCOMPARE(scaleX->text(), QStringLiteral("2,5"));
    QCOMPARE(record.look.scaleX, 2.5);

    auto *autoRepeat = panel.findChild<QCheckBox *>(QStringLiteral("autorepeat"));
    QTest::mouseClick(autoRepeat, Qt::LeftButton, {}, QPoint(5, autoRepeat->height() / 2));
    // The flag is a uchar, and QCOMPARE wants both sides to have the same type.
    QCOMPARE(record.look.autoRepeat, uchar(1));
    QVERIFY(!panel.findChild<QLineEdit *>(QStringLiteral("repeatex"))->isEnabled());
    QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("labry"))->isEnabled());
    QCOMPARE(preview.count(), 1); // coefficients and automatic repeat leave the preview

    choose(panel.findChild<QComboBox *>(QStringLiteral("rotate")), 3);
    QCOMPARE(record.look.rotation, uchar(3));
    auto *modulate = panel.findChild<QCheckBox *>(QStringLiteral("domodulate"));
    QTest::mouseClick(modulate, Qt::LeftButton, {}, QPoint(5, modulate->height() / 2));
    QCOMPARE(record.look.modulate, uchar(1));
    QCOMPARE(preview.count(), 3);

    // The file must exist before its name is typed, otherwise the name would be refused like the
    // missing one below.
    writePicture(m_env.path(QStringLiteral("textures/pine.png")), Qt::yellow);
    auto *field = panel.findChild<LineEdit *>(QStringLiteral("textureField"));
    retype(field, QStringLiteral("pine.png"));
    QCOMPARE(record.look.textureFile, QStringLiteral("pine.png"));
    retype(field, QStringLiteral("missing.png"));
    // A name without a file leaves both the record and the field at the texture accepted before.
    QCOMPARE(record.look.textureFile, QStringLiteral("pine.png"));
    QCOMPARE(field->text(), QStringLiteral("pine.png"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMaterialWidgets)
#include "tst_materialwidgets.moc"
