/*
 * Builds the shared block of material and texture controls and holds the helpers that move values
 * between its fields, a material record and the preview picture. Texture names are kept relative
 * to the textures folder where possible and expanded again before a file is read. Coefficients go
 * out through showCoefficients and come back through takeCoefficient, which rely on the same text
 * form. For a preview, texturePreview loads and turns the picture, and materialPreview then
 * combines it with the colour and the base material.
 */
#include "editor/dialogs/materialcontrols.h"
#include "common/picturefile.h"

#include "common/typednumber.h"
#include "tablekit/numberfields.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "tablekit/lineedit.h"
#include "database/data/textutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A coefficient as its field shows it: six significant digits, a decimal comma.
QString formatted(double value)
{
    // 0.5 is shown as "0,5" and 1234567 as "1,23457e+06", so the text may hold fewer digits than
    // the value; takeCoefficient allows for that.
    return QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// What a scale or a repeat of a texture takes, read as the field has always read it (and as
// it shows a value of six digits and more): an exponent among it ("1e-3", "1e+06").
const brv::NumberRange kCoefficient = brv::NumberRange::real(0, 1000000, brv::kAnyDecimals).withExponent();

QLineEdit *coefficientField(QWidget *owner, const char *name, const QString &field)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    // takeCoefficient reads this property back to name the field when it has the typed text
    // checked.
    edit->setProperty("NumberField", field);
    edit->setFixedWidth(50);
    return edit;
}

QLabel *namedLabel(QWidget *owner, const char *name, const QString &text)
{
    auto *label = new QLabel(text, owner);
    label->setObjectName(QLatin1String(name));
    return label;
}

void showFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ошибка"), text, QMessageBox::Close);
    box.exec();
}

} // namespace

// Creates and arranges the widgets but connects no signals and loads no record; both are left to
// the caller. A negative margin or spacing keeps the default of the style.
void MaterialControls::build(QWidget *owner, QBoxLayout *outer, int margins, int spacing,
                             QBoxLayout *columnHost)
{
    group = new QGroupBox(QStringLiteral("Материал и текстура"), owner);
    group->setObjectName(QStringLiteral("MaterialGroup"));
    outer->addWidget(group);
    vl1 = new QVBoxLayout(group);
    vl1->setObjectName(QStringLiteral("vl1"));
    if (margins >= 0)
        vl1->setContentsMargins(margins, margins, margins, margins);
    if (spacing >= 0)
        vl1->setSpacing(spacing);

    auto *vl3 = new QVBoxLayout;
    vl3->setObjectName(QStringLiteral("vl3"));
    vl3->setSpacing(5);
    // With a columnHost the material column becomes one part of the caller's layout, so the caller
    // can place something of its own beside it; without one the column goes straight into the
    // group.
    if (columnHost) {
        vl1->addLayout(columnHost);
        columnHost->addLayout(vl3);
    } else {
        vl1->addLayout(vl3);
    }
    labm = namedLabel(owner, "labm", QStringLiteral("Материал:"));
    vl3->addWidget(labm);
    matCombo = new QComboBox(owner);
    matCombo->setObjectName(QStringLiteral("matCombo"));
    // The rows follow the order of materialNames, so a row index is a position in the table and
    // not a material number; materialNumber converts it.
    if (MaterialTable *table = materialTable())
        matCombo->addItems(table->materialNames);
    vl3->addWidget(matCombo);
    domodulate = new QCheckBox(QStringLiteral("Смешивать с текстурой"), owner);
    domodulate->setObjectName(QStringLiteral("domodulate"));
    vl3->addWidget(domodulate);
    vl3->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    vl1->addWidget(namedLabel(owner, "labtext", QStringLiteral("Файл текстуры:")));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    vl1->addLayout(grid);

    auto *hl2 = new QHBoxLayout;
    hl2->setObjectName(QStringLiteral("hl2"));
    hl2->setSpacing(5);
    textureField = new LineEdit(owner);
    textureField->setObjectName(QStringLiteral("textureField"));
    textureField->setHintText(QStringLiteral("Текстура не задана"));
    hl2->addWidget(textureField);
    changeText = new QToolButton(owner);
    changeText->setObjectName(QStringLiteral("changeText"));
    changeText->setIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/load_texture.png")));
    changeText->setIconSize(QSize(20, 20));
    hl2->addWidget(changeText);
    grid->addLayout(hl2, 0, 0, 1, 4);

    auto *hl3 = new QHBoxLayout;
    hl3->setObjectName(QStringLiteral("hl3"));
    hl3->setSpacing(5);
    hl3->setSizeConstraint(QLayout::SetMinimumSize);
    hl3->addWidget(namedLabel(owner, "labrotate", QStringLiteral("Поворот текстуры:")));
    rotate = new QComboBox(owner);
    rotate->setObjectName(QStringLiteral("rotate"));
    // The position of an entry times 90 is its angle, the same coding texturePreview uses for its
    // rotation code: entry 2 is 180 degrees.
    rotate->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                      QStringLiteral("270")});
    hl3->addWidget(rotate);
    hl3->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(hl3, 1, 0, 1, 4);

    labsx = namedLabel(owner, "labsx", QStringLiteral("Масшт:X"));
    scalex = coefficientField(owner, "scalex", QStringLiteral("Масштаб по X"));
    labsy = namedLabel(owner, "labsy", QStringLiteral("Масшт:Y"));
    scaley = coefficientField(owner, "scaley", QStringLiteral("Масштаб по Y"));
    labrx = namedLabel(owner, "labrx", QStringLiteral("Повт:X"));
    repeatex = coefficientField(owner, "repeatex", QStringLiteral("Повтор по X"));
    labry = namedLabel(owner, "labry", QStringLiteral("Повт:Y"));
    repeatey = coefficientField(owner, "repeatey", QStringLiteral("Повтор по Y"));
    const QList<QWidget *> cells = {labsx, scalex, labsy, scaley, labrx, repeatex, labry, repeatey};
    // Four cells to a row, label before field, starting below the two rows already taken: repeatex
    // has i = 5 and lands in row 3, column 1.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells[i], 2 + i / 4, i % 4);
    autorepeat = new QCheckBox(QStringLiteral("Автоповтор текстуры"), owner);
    autorepeat->setObjectName(QStringLiteral("autorepeat"));
    grid->addWidget(autorepeat, 4, 0, 1, 4);

    // Each call puts the second widget right after the first, so the calls have to follow the
    // chain from its start.
    QWidget::setTabOrder(matCombo, domodulate);
    QWidget::setTabOrder(domodulate, changeText);
    QWidget::setTabOrder(changeText, rotate);
    QWidget::setTabOrder(rotate, scalex);
    QWidget::setTabOrder(scalex, scaley);
    QWidget::setTabOrder(scaley, repeatex);
    QWidget::setTabOrder(repeatex, repeatey);
    QWidget::setTabOrder(repeatey, autorepeat);
}

// With automatic repeat on, the repeat counts and their labels are greyed out, while the scale
// fields stay usable. The casts give the braced list a single element type, which the loop needs.
void MaterialControls::enableRepeat(bool autoRepeat)
{
    for (QWidget *w : {static_cast<QWidget *>(labrx), static_cast<QWidget *>(repeatex),
                       static_cast<QWidget *>(labry), static_cast<QWidget *>(repeatey)})
        w->setEnabled(!autoRepeat);
}

void MaterialControls::showCoefficients(double scaleX, double scaleY, double repeatX, double repeatY)
{
    scalex->setText(formatted(scaleX));
    scaley->setText(formatted(scaleY));
    repeatex->setText(formatted(repeatX));
    repeatey->setText(formatted(repeatY));
}

// A path counts as full with a drive letter ("C:...") or a leading slash. The size test comes
// first because at(1) needs two characters.
bool isFullTexturePath(const QString &name)
{
    return (name.size() > 1 && name.at(1) == QLatin1Char(':')) || name.startsWith(QLatin1Char('/'));
}

// Folder and name are joined without a separator, so texturesFolder() has to end with one.
QString fullTexturePath(const QString &name)
{
    return isFullTexturePath(name) ? name : texturesFolder() + name;
}

// The reverse of fullTexturePath: with the folder "D:/tex/", "D:/tex/oak.png" is stored as
// "oak.png". A file elsewhere, or a path whose folder differs in letter case, keeps its full path.
QString storedTextureName(const QString &fullPath)
{
    const QString folder = texturesFolder();
    if (!folder.isEmpty() && fullPath.startsWith(folder, Qt::CaseSensitive))
        return fullPath.mid(folder.size());
    return fullPath;
}

void takeCoefficient(QLineEdit *field, double &value)
{
    // A text that is no coefficient is refused; the field shows the value it keeps.
    const QString kept = formatted(value);
    // Only a changed text is parsed. A value of 0.12345678 is shown as "0,123457"; reading the
    // untouched field back would cut it to those six digits.
    if (field->text() != kept)
        brv::takeTypedNumber(field, field->property("NumberField").toString(), field->text(), kCoefficient, &value, &kept);
    // Written back in every case, so that the field again holds the exact form the next comparison
    // expects.
    field->setText(formatted(value));
}

// An empty field removes the texture. A text that leads to no existing file is replaced by the
// name still in force, and name stays unchanged.
void takeTypedTextureName(LineEdit *field, QString &name)
{
    const QString typed = field->text();
    if (typed.isEmpty()) {
        name.clear();
        return;
    }
    const QString full = fullTexturePath(typed);
    if (QFileInfo::exists(full))
        name = storedTextureName(full);
    else
        field->setText(name);
}

// Returns true only when name really changed, so a caller can tell whether anything has to be
// redrawn. Choosing the same file again gives false.
bool chooseTextureFile(QWidget *owner, LineEdit *field, QString &name)
{
    QString startFolder = lastFolder();
    // The dialog opens in the folder of the present texture if that folder exists, otherwise in
    // the last one used.
    if (!field->text().isEmpty()) {
        const QString folder = QFileInfo(fullTexturePath(field->text())).absolutePath();
        if (QDir(folder).exists())
            startFolder = folder;
    }
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Выберите текстуру"),
                                                        startFolder, brv::imageFileFilter());
    // An empty result means the file dialog was cancelled. With a text in the field this is taken
    // as a possible wish to remove the texture, and the user is asked.
    if (chosen.isEmpty()) {
        if (field->text().isEmpty())
            return false;
        QMessageBox question(QMessageBox::Question, QStringLiteral("Не выбрана текстура"),
                             QStringLiteral("Удалить текущую текстуру?"),
                             QMessageBox::Yes | QMessageBox::No, owner);
        question.setDefaultButton(QMessageBox::Yes);
        if (question.exec() != QMessageBox::Yes)
            return false;
        // Has to be worked out before name is cleared.
        const bool changed = !name.isEmpty();
        name.clear();
        field->clear();
        return changed;
    }
    const QFileInfo info(chosen);
    // Only a name without any suffix is refused here; whether the content is a readable picture
    // shows later, when texturePreview loads it.
    if (info.completeSuffix().isEmpty()) {
        showFileError(QStringLiteral("Неверный формат файла"));
        return false;
    }
    if (!info.exists()) {
        showFileError(QStringLiteral("Указанный файл не существует\n%1.").arg(chosen));
        return false;
    }
    // The folder is remembered only after the file has passed the checks.
    setLastFolder(info.absolutePath());
    const QString stored = storedTextureName(chosen);
    const bool changed = stored != name;
    name = stored;
    field->setText(stored);
    return changed;
}

// A physical material has a colour of its own, so the chosen colour is ignored and the ambient one
// is shown. A number missing from the table is treated as brass.
QColor materialPreviewColour(int materialNumber, const QColor &colour)
{
    Graphic3d_MaterialAspect aspect(Graphic3d_NOM_BRASS);
    if (MaterialTable *table = materialTable())
        aspect = table->materialAspects.value(materialNumber, aspect);
    if (aspect.MaterialType() != Graphic3d_MATERIAL_PHYSIC)
        return colour;
    const Quantity_Color ambient = aspect.AmbientColor();
    return QColor(int(ambient.Red() * 255), int(ambient.Green() * 255), int(ambient.Blue() * 255));
}

// Gives a null pixmap for an empty name or an unreadable file, which materialPreview takes as
// having no texture. Codes 1 to 3 turn the picture by 90, 180 and 270 degrees, any other code
// leaves it upright.
QPixmap texturePreview(const QString &name, const QSize &size, int rotationCode,
                       bool swapForQuarterTurns)
{
    if (name.isEmpty())
        return QPixmap();
    QPixmap image = QPixmap::fromImage(brv::readPicture(fullTexturePath(name)));
    if (image.isNull())
        return image;
    const bool quarter = rotationCode == 1 || rotationCode == 3;
    // Scaling comes before turning, so for a quarter turn the target has to be turned too. A 400 x
    // 200 picture for 300 x 100 is fitted into 100 x 300 as 100 x 50 and ends as 50 x 100; without
    // the swap it would be 100 x 200, too tall.
    const QSize fitInto = quarter && swapForQuarterTurns ? size.transposed() : size;
    image = image.scaled(fitInto, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (rotationCode >= 1 && rotationCode <= 3)
        image = image.transformed(QTransform().rotate(90.0 * rotationCode));
    return image;
}

// Three cases: a texture that is not mixed is returned as it is, a mixed one is multiplied by the
// colour, and without a texture the material table paints a disc. Without a table that last case
// gives a null pixmap.
QPixmap materialPreview(const QPixmap &texture, bool modulate, int materialNumber,
                        const QColor &colour, int discSize)
{
    if (!texture.isNull() && !modulate)
        return texture;
    QColor shown = materialPreviewColour(materialNumber, colour);
    // A colour given with transparency would tint the texture only in part.
    shown.setAlpha(255);
    if (!texture.isNull()) {
        // Painting goes to a copy. Full_Result passes its cached picture again at each colour
        // change, and tinting that one directly would darken it a little more each time.
        QPixmap result = texture;
        QPainter painter(&result);
        // Multiplying channel by channel can only keep or darken the texture: 200 under a colour
        // channel of 128 becomes about 200 * 128 / 255 = 100, and white changes nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(result.rect(), shown);
        return result;
    }
    MaterialTable *table = materialTable();
    return table ? table->paintPreview(shown, discSize) : QPixmap();
}
