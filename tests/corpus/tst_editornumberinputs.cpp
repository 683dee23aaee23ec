// Numbers typed the way a workshop writes them into the number fields of the real editor:
// the command bar's answer to a step that waits for a number and to one that waits for a
// point, the number dialog of a command, the room dialog's spin boxes, the rotation
// dialog's coordinates and the size of an exported picture. Each typed text is read back from the document or from what the
// dialog hands to its builder, or its refusal is the message the user saw (typedcases.h).
#include "common/prompts.h"
#include "tests/support/patience.h"
#include "editor/app/mainwindow.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/imagedialogs.h"
#include "editor/dialogs/rotatedialog.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/roomdialog.h"
#include "editor/modeling/modelingregistry.h"
#include "tablekit/lineedit.h"
#include "tests/corpus/editorwindow.h"
#include "typedcases.h"

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include <QBitArray>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace typedcases;

namespace {

// The angle in degrees, within -180..180, through which the corner (10, 0, 0) of a box
// 10 x 20 x 30 at the origin was turned about Z.
QString turnOfCorner(const TDF_Label &box)
{
    for (TopExp_Explorer it(objectShape(box), TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        if (std::fabs(p.Z()) < 1e-6 && std::fabs(std::hypot(p.X(), p.Y()) - 10) < 1e-6) {
            const double degrees = std::atan2(p.Y(), p.X()) * 180 / M_PI;
            return QString::number(std::round(degrees * 1e6) / 1e6 + 0.0, 'g', 10);
        }
    }
    return QStringLiteral("(no corner)");
}

QString firstVertex(const TDF_Label &object)
{
    TopExp_Explorer it(objectShape(object), TopAbs_VERTEX);
    if (!it.More())
        return QStringLiteral("(no vertex)");
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
    return QStringLiteral("%1 %2 %3").arg(p.X()).arg(p.Y()).arg(p.Z());
}

// A field given the text over its whole old text, the edit left with Tab.
void typeOver(QWidget *field, const QString &text)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
}

} // namespace

class TestEditorNumberInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void angleAtTheCommandBar();
    void pointAtTheCommandBar_data();
    void pointAtTheCommandBar();
    void everyPromptOfTheCommandTable_data();
    void everyPromptOfTheCommandTable();
    void numberDialogOfACommand();
    void inputDialogsShowTheirTitles();
    void roomDialog();
    void rotationDialog();
    void pictureSizeDialog();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestEditorNumberInputs::initTestCase()
{
    qInfo("locale: %s", qPrintable(systemLocale()));
    registerModelingBuilders();
    registerInteriorBuilders();
    registerDrawingBuilders();
}

void TestEditorNumberInputs::init()
{
    QVERIFY(corpus::openEditorWindow(m_env, m_window));
    registerEditDialogs();
    m_window->newDocument(true);
}

void TestEditorNumberInputs::cleanup()
{
    // The document is not kept.
    brvtest::DialogAnswerer answers;
    answers.alwaysFirstOf({QMessageBox::Discard, QMessageBox::No, QMessageBox::Ok});
    corpus::closeEditorWindow(m_window, m_env);
}

// "Угол поворота:" after "поворот" about Z: the angle typed at the command bar turns a new
// box through it; a refused angle leaves the step waiting and the box as it was, an empty
// answer ends the command.
void TestEditorNumberInputs::angleAtTheCommandBar()
{
    const QString R = notNumber(), O = outside();
    const QVector<Case> cases = fieldCases("1000000000000000", "-5",
                                           {"=154.5", "=154.5", "=154.5", "=12", "=0", "=-80", R, "=0", R, O, "=-5"},
                                           {{"a half", "12,5", "=12.5"}, {"digits apart", "12 5", R}});
    for (const Case &c : cases) {
        macroAnalizer()->box({0, 0, 0, 10, 20, 30});
        const QString name = macroAnalizer()->objectNames().last();
        const TDF_Label box = macroAnalizer()->findObjectByName(name);
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Вокруг OZ"))
                    b->click();
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Вращать"))
                    b->click();
        });
        macroAnalizer()->executeLine(QStringLiteral("поворот ") + name);
        QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Угол поворота: "));
        check(QStringLiteral("Угол поворота"), c,
              [&](const QString &text) {
                  m_window->setCommandLine(text);
                  QTest::keyClick(m_window.get(), Qt::Key_Return);
              },
              [&] { return turnOfCorner(box); });
        if (c.outcome.startsWith(QLatin1Char('!'))) {
            // The step still waits, with what was typed to mend.
            QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Угол поворота: "));
            QCOMPARE(m_window->consoleLine()->text(), c.text);
            m_window->setCommandLine(QString());
            QTest::keyClick(m_window.get(), Qt::Key_Return);
        }
        QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Команда: "));
        if (QTest::currentTestFailed())
            return;
    }
}

void TestEditorNumberInputs::pointAtTheCommandBar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("point"); // empty: refused
    QTest::newRow("decimal commas between blanks") << "100,5 200 -0,25" << "100.5 200 -0.25";
    QTest::newRow("semicolons") << "1 234,5; 2; 3" << "1234.5 2 3";
    QTest::newRow("commas as the command language writes them") << "100,200,30" << "100 200 30";
    QTest::newRow("one coordinate") << "7,5;" << "7.5 0 0";
    QTest::newRow("a comma alone separates") << "7,5" << "7 5 0";
    QTest::newRow("an exponent") << "1e3 0 -2,5e-1" << "1000 0 -0.25";
    QTest::newRow("an exponent after group blanks") << "1 000e3 0 0" << "";
    QTest::newRow("four coordinates") << "1 2 3 4" << "";
    QTest::newRow("a word") << "abc" << "";
}

// "Координаты точки:" of "точка": the coordinates typed at the command bar place the point.
void TestEditorNumberInputs::pointAtTheCommandBar()
{
    QFETCH(QString, typed);
    QFETCH(QString, point);
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Координаты точки: "));
    const int before = macroAnalizer()->objectNames().size();
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window->setCommandLine(typed);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    if (point.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Координаты точки»: ")), qPrintable(answers.texts().first()));
        QCOMPARE(macroAnalizer()->objectNames().size(), before);
        QCOMPARE(m_window->consoleLine()->text(), typed);
        return;
    }
    QCOMPARE(macroAnalizer()->objectNames().size(), before + 1);
    QCOMPARE(firstVertex(macroAnalizer()->findObjectByName(macroAnalizer()->objectNames().last())), point);
    QCoreApplication::processEvents();
    QCOMPARE(answers.count(), 0);
}

void TestEditorNumberInputs::everyPromptOfTheCommandTable_data()
{
    // Every step a command waits in, with what its console answer takes and a command line
    // that leaves the editor waiting there ("" where only a dialog or a view leads to it; the
    // step is then set as that dialog sets it). "точка": up to three coordinates or a
    // vector, each within ±999 999 999,99; "диаметр": one number from 0; "число": one number
    // of either sign; "имена": objects' names; "Enter": the contour edit, ended by Enter.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("takes");
    QTest::addColumn<QString>("reach");
    const struct
    {
        Mode::Id mode;
        const char *takes;
        const char *reach;
    } rows[] = {
        {Mode::PointCoordinates, "точка", "точка"},
        {Mode::LineStart, "точка", "линия"},
        {Mode::LineEnd, "точка", "линия 0 0 0"},
        {Mode::CircleCentre, "точка", "сфера"},
        {Mode::CircleDiameter, "диаметр", "окружность xy 0 0 0"},
        {Mode::CircleFirstPoint, "точка", "окружность3"},
        {Mode::CircleSecondPoint, "точка", "окружность3 0 0 0"},
        {Mode::CircleThirdPoint, "точка", "окружность3 0 0 0 100 0 0"},
        {Mode::ArcStart, "точка", "дуга"},
        {Mode::ArcEnd, "точка", "дуга 0 0 0"},
        {Mode::ArcMiddle, "точка", "дуга 0 0 0 100 0 0"},
        {Mode::RectangleFirst, "точка", "прямоугольник xy"},
        {Mode::RectangleSecond, "точка", "прямоугольник xy 0 0 0"},
        {Mode::BoxFirst, "точка", "бокс"},
        {Mode::BoxSecond, "точка", "бокс 0 0 0"},
        {Mode::CylinderStart, "точка", "цилиндр"},
        {Mode::CylinderEnd, "точка", "цилиндр 0 0 0"},
        {Mode::CylinderDiameter, "диаметр", "цилиндр 0 0 0 0 0 100"},
        {Mode::AxisStart, "точка", "конус"},
        {Mode::AxisEnd, "точка", "конус 0 0 0"},
        {Mode::ConeFirstDiameter, "диаметр", "конус 0 0 0 0 0 100"},
        {Mode::ConeSecondDiameter, "диаметр", "конус 0 0 0 0 0 100 50"},
        {Mode::AxisPoint, "точка", "тор 0 0 0"},
        {Mode::AxisCircleDiameter, "диаметр", "тор 0 0 0 0 0 100"},
        {Mode::SphereDiameter, "диаметр", "сфера 0 0 0"},
        {Mode::TorusTubeDiameter, "диаметр", "тор 0 0 0 0 0 100 200"},
        {Mode::PathObjects, "имена", "контур"},
        {Mode::ContourToCover, "имена", "покрытие"},
        {Mode::PrismObject, "имена", "призма"},
        {Mode::PrismVector, "точка", "призма Поверхность_по_контуру"},
        {Mode::MirrorAxisEnd, "точка", "mirrorwithax Бокс 0 0 0"},
        {Mode::GroupObjects, "имена", "группа"},
        {Mode::FacesOfSolid, "имена", "извлповерхн"},
        {Mode::ExtractFromGroup, "имена", "извлизгруппы"},
        {Mode::EraseObjects, "имена", "удалить"},
        {Mode::GroupToEdit, "имена", "editgroup"},
        {Mode::GroupToBreak, "имена", "remgroup"},
        {Mode::GroupToExtend, "имена", "добгруппу Бокс"},
        {Mode::FirstObject, "имена", "секция"},
        {Mode::SecondObject, "имена", "секция Бокс"},
        {Mode::OneObject, "имена", "скруглить"},
        {Mode::ObjectToEdit, "имена", "editProto"},
        {Mode::ObjectNames, "имена", "сдвиг"},
        {Mode::MoveVector, "точка", "сдвиг Бокс"},
        {Mode::FirstPoint, "точка", "размер"},
        {Mode::SecondPoint, "точка", "размер 0 0 0"},
        {Mode::AngleVertex, "точка", "угол"},
        {Mode::AngleFirstSide, "точка", "угол 0 0 0"},
        {Mode::AngleSecondSide, "точка", "угол 0 0 0 100 0 0"},
        {Mode::InsertionPoint, "точка", "добавить %1"},
        {Mode::RotationAngle, "число", "rotatewithvec Бокс 0 0 0 0 0 1"},
        {Mode::MirrorPoint, "точка", "симметрия Бокс"},
        {Mode::ActiveWall, "имена", "activewall"},
        {Mode::ObjectToPlace, "имена", ""},
        {Mode::ObjectToReplace, "имена", "replaceobject"},
        {Mode::ReplacingObject, "имена", "replaceobject 1"},
        {Mode::FirstSegment, "имена", "скруглить2"},
        {Mode::SecondSegment, "имена", "скруглить2 Линия"},
        {Mode::MaterialObjects, "имена", ""},
        {Mode::SplinePoints, "имена", "сплайн"},
        {Mode::ArcCentre, "точка", "дуга2"},
        {Mode::ArcCentreStart, "точка", "дуга2 0 0 0"},
        {Mode::ArcCentreEnd, "точка", "дуга2 0 0 0 100 0 0"},
        {Mode::PathToEdit, "имена", "редактконтур"},
        {Mode::PathMarkers, "Enter", ""},
        {Mode::ControlPoints, "имена", "полигон"},
        {Mode::SurfaceSplines, "имена", "покрытиепоспл"},
        {Mode::SurfaceBeziers, "имена", "покрытиебезье"},
        {Mode::BezierPoints, "имена", "безье"},
        {Mode::SurfacesToSew, "имена", "сшить"},
        {Mode::DimensionLine, "точка", "размер 0 0 0 100 0 0"},
    };
    // The table holds every mode of the modes table, so every step of the registered commands
    // and of the parser's own is tried.
    QSet<int> listed;
    for (const auto &row : rows)
        listed.insert(row.mode);
    for (int mode = 0; mode < InteractionModeCount; ++mode)
        QVERIFY2(listed.contains(mode) || !interactionMode(mode), qPrintable(QString::number(mode)));
    for (const CommandDescription *command : commands::all()) {
        QVERIFY(listed.contains(command->startMode));
        if (command->form == CommandForm::TwoNames || command->form == CommandForm::NameVector)
            QVERIFY(listed.contains(command->nextMode));
        for (const CommandStep &step : command->steps)
            QVERIFY(listed.contains(step.mode));
    }
    for (const auto &row : rows) {
        const char *prompt = interactionMode(row.mode)->prompt;
        QTest::newRow(prompt ? prompt : "активная стена") << int(row.mode) << QString::fromUtf8(row.takes)
                                                         << QString::fromUtf8(row.reach);
    }
}

// Each step waits at its prompt; a point or a number typed there passes the number gate
// with the field's range and the words the step takes: a number past the coordinates' bound
// (where a box of a metre would lose its width in the double), both decimal signs, a fourth
// coordinate (the blank of "1 234,5" splits the number) are refused, naming the field, the
// step still waiting with the text to mend and the document unchanged; an answer of the
// step's kind is taken.
void TestEditorNumberInputs::everyPromptOfTheCommandTable()
{
    QFETCH(int, mode);
    QFETCH(QString, takes);
    QFETCH(QString, reach);
    const QString prompt = QString::fromUtf8(interactionMode(mode)->prompt ? interactionMode(mode)->prompt : "");
    const QString appended = m_env->path(QStringLiteral("вставка.xml"));
    macroAnalizer()->box({0, 0, 0, 10, 20, 30});
    if (reach.contains(QLatin1String("%1"))) {
        macroAnalizer()->saveDocument(appended);
        reach = reach.arg(MacroAnalizer::fileArgument(appended));
    }
    macroAnalizer()->executeLine(QStringLiteral("плоскость xy 0 0 0 100 100 0"));
    macroAnalizer()->executeLine(QStringLiteral("линия 0 0 0 100 0 0"));
    QVERIFY2(macroAnalizer()->objectNames().contains(QStringLiteral("Поверхность_по_контуру")),
             qPrintable(macroAnalizer()->objectNames().join(QLatin1Char(' '))));
    if (reach.isEmpty())
        macroAnalizer()->setInteractionMode(mode);
    else
        macroAnalizer()->executeLine(reach);
    if (prompt.isEmpty())
        return; // the wall is picked in a view; the prompt stays
    QCOMPARE(m_window->promptLabel()->text(), prompt);
    if (takes != QStringLiteral("точка") && takes != QStringLiteral("число") && takes != QStringLiteral("диаметр")) {
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        return;
    }
    QString field = prompt.trimmed();
    field.chop(1);
    const bool point = takes == QStringLiteral("точка");
    QStringList refused{QStringLiteral("123456789012345678901234567890"), QStringLiteral("1.234,5")};
    if (point)
        refused = QStringList{QStringLiteral("123456789012345678901234567890 0 0"), QStringLiteral("0 -1000000000 0"),
                              QStringLiteral("1.234,5 0 0"), QStringLiteral("1 234,5 0 0"), QStringLiteral("1 2 3 4")};
    else
        refused << QStringLiteral("1 2") << QStringLiteral("-1000000000");
    if (takes == QStringLiteral("диаметр"))
        refused << QStringLiteral("-5");
    const int before = macroAnalizer()->objectNames().size();
    for (const QString &typed : qAsConst(refused)) {
        brvtest::DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        m_window->setCommandLine(typed);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«%1»: ").arg(field)),
                 qPrintable(typed + QStringLiteral(" → ") + answers.texts().first()));
        QCOMPARE(m_window->promptLabel()->text(), prompt);
        QCOMPARE(m_window->consoleLine()->text(), typed);
        QCOMPARE(macroAnalizer()->objectNames().size(), before);
    }
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    m_window->setCommandLine(point ? QStringLiteral("10 20 30") : QStringLiteral("50"));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->consoleLine()->text(), QString());
    for (const QString &text : answers.texts())
        QVERIFY2(!text.startsWith(QStringLiteral("«%1»").arg(field)), qPrintable(text));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
}

// "Укажите толщину линий:" of "linewidth": a number from 0,1 to 10 with one decimal, typed
// into the command's number dialog; a refused one keeps the dialog open on the old value.
void TestEditorNumberInputs::numberDialogOfACommand()
{
    const QString R = notNumber(), O = outside(), N = nothing();
    const QVector<Case> cases = fieldCases("11", "-5", {O, O, O, O, O, R, R, N, R, O, O},
                                           {{"a half", "2,5", "=2.5"}, {"whole", "3", "=3"},
                                            {"two decimals", "0,25", "!больше одного знака после запятой"}});
    DocumentCommon *document = macroAnalizer()->activeDocumentWindow();
    QVERIFY(document);
    for (const Case &c : cases) {
        const QString before = QString::number(document->lineWidth());
        brvtest::DialogAnswerer answers;
        answers.input(c.text);
        const bool refused = c.outcome.startsWith(QLatin1Char('!'));
        if (refused)
            answers.button(QMessageBox::Ok).reject();
        macroAnalizer()->executeLine(QStringLiteral("linewidth"));
        QCOMPARE(answers.seen().first().text, QStringLiteral("Укажите толщину линий:"));
        if (refused) {
            QCOMPARE(answers.count(), 3);
            QVERIFY2(answers.texts().at(1).startsWith(QStringLiteral("«Укажите толщину линий»: ")), qPrintable(answers.texts().at(1)));
            QVERIFY2(answers.texts().at(1).contains(c.outcome.mid(1)), qPrintable(answers.texts().at(1)));
            QCOMPARE(QString::number(document->lineWidth()), before);
        } else {
            QCOMPARE(answers.count(), 1);
            QCOMPARE(QString::number(document->lineWidth()), c.outcome.mid(1));
        }
    }
}

// The input dialogs of the prompter open as wide as their titles: "Введите число" of
// "linewidth" whole, not "Введи...число", and so a text's and a choice's.
void TestEditorNumberInputs::inputDialogsShowTheirTitles()
{
    QVector<int> room; // what each dialog's width leaves beside its title
    const auto measure = [this, &room] {
        QTimer::singleShot(0, this, [&room] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            room << dialog->width() - QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
            static_cast<QDialog *>(dialog)->reject();
        });
    };
    measure();
    macroAnalizer()->executeLine(QStringLiteral("linewidth"));
    const QString title = QStringLiteral("Выберите материал для всех выделенных объектов");
    measure();
    QString text;
    QVERIFY(!brv::askText(m_window.get(), title, QStringLiteral("Имя:"), &text));
    measure();
    int index = 0;
    QVERIFY(!brv::askItem(m_window.get(), title, QStringLiteral("Материал:"), {QStringLiteral("ЛДСП")}, &index));
    QCOMPARE(room.size(), 3);
    for (int left : qAsConst(room))
        QVERIFY2(left >= 110, qPrintable(QString::number(left))); // the frame's icon and buttons beside it
}

// "Ширина, мм" of the room dialog: a whole number of millimetres from 0 to 100 000; what
// the dialog hands to the room's builder, or its refusal with the dialog left open.
void TestEditorNumberInputs::roomDialog()
{
    const QString R = notNumber(), O = outside(), W = notWhole(), N = nothing();
    const QVector<Case> cases = fieldCases("100001", "-5", {W, W, W, "=12", "=0", R, R, N, R, O, O},
                                           {{"the issue's width", "3500,5", W}, {"a width", "3 500", "=3500"}});
    int width = 3000, height = 2700, depth = 4000, level = 2130;
    QBitArray flags(6, true);
    QVector<int> numbers(16, 0);
    for (const Case &c : cases) {
        check(QStringLiteral("Ширина, мм"), c,
              [&](const QString &text) {
                  RoomDialog dialog(nullptr, &width, &height, &depth, &level, &flags, &numbers);
                  dialog.show();
                  QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
                  auto *spin = dialog.findChild<QSpinBox *>(QStringLiteral("s_spin"));
                  QVERIFY(spin);
                  typeOver(spin, text);
                  dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                  QCoreApplication::processEvents();
                  if (dialog.isVisible()) // refused: the dialog waits to be mended
                      dialog.reject();
              },
              [&] { return QString::number(width); });
        if (QTest::currentTestFailed())
            return;
    }
}

// "Начало оси X1" of the rotation dialog: a coordinate of either sign, an exponent among it as
// the dialog has always read one, taken when the edit ends; "Вращать" hands the axis over. A
// text that is no number is said in the dialog's words.
void TestEditorNumberInputs::rotationDialog()
{
    const QString R = notNumber(), O = outside(), N = nothing();
    const OwnWords words{QStringLiteral("Ошибка"),
                         {{R, QStringLiteral("Необходимо ввести число.")}, {N, QStringLiteral("Необходимо ввести число.")}}};
    const QVector<Case> cases = fieldCases("1000000000000000", "-5",
                                           {"=1234.5", "=1234.5", "=1234.5", "=12", "=0", "=1000", R, N, R, O, "=-5"},
                                           {{"exponent with a comma", "-2,5E-2", "=-0.025"},
                                            {"exponent after group blanks", "1 000e3", R}});
    QString handed = QStringLiteral("10");
    for (const Case &c : cases) {
        check(QStringLiteral("Начало оси X1"), c,
              [&](const QString &text) {
                  QVector<double> axis{handed.toDouble(), 20, 30};
                  auto *dialog = new RotateDialog(&axis);
                  dialog->show();
                  QVERIFY(QTest::qWaitForWindowExposed(dialog, brvtest::kPatienceMs));
                  QLineEdit *x1 = dialog->findChildren<QLineEdit *>().first();
                  typeOver(x1, text);
                  QTest::keyClick(x1, Qt::Key_Tab);
                  QCoreApplication::processEvents();
                  for (QPushButton *b : dialog->findChildren<QPushButton *>())
                      if (b->text() == QStringLiteral("Вращать"))
                          b->click();
                  QCOMPARE(axis.size(), 9);
                  handed = QString::number(axis.at(0));
              },
              [&] { return handed; }, words);
        if (QTest::currentTestFailed())
            return;
    }
}

// "Размер изображения по X" of a picture export's size dialog: whole pixels from 1 to 16 384,
// handed over by OK; a spin box never read an exponent.
void TestEditorNumberInputs::pictureSizeDialog()
{
    const QString R = notNumber(), O = outside(), W = notWhole(), N = nothing();
    const QVector<Case> cases = fieldCases("16385", "-5", {W, W, W, "=12", O, R, R, N, R, O, O},
                                           {{"thousands", "3 000", "=3000"}, {"the largest", "16384", "=16384"},
                                            {"the least", "1", "=1"}, {"none", "0", O}});
    int handed = 2000;
    for (const Case &c : cases) {
        check(QStringLiteral("Размер изображения по X, пикселей"), c,
              [&](const QString &text) {
                  GetImageSizes dialog;
                  dialog.show();
                  QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
                  auto *manual = dialog.findChild<QGroupBox *>(QStringLiteral("manualBox"));
                  manual->setChecked(true);
                  dialog.findChild<QGroupBox *>(QStringLiteral("screenBox"))->setChecked(false);
                  auto *spin = dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeX"));
                  QVERIFY(spin);
                  spin->setValue(handed); // the size handed last, as the field's old value
                  typeOver(spin, text);
                  dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                  QCoreApplication::processEvents();
                  if (dialog.result() == QDialog::Accepted)
                      handed = dialog.imageWidth;
                  else if (dialog.isVisible()) // refused: the dialog waits to be mended
                      dialog.reject();
              },
              [&] { return QString::number(handed); });
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestEditorNumberInputs)
#include "tst_editornumberinputs.moc"
