#pragma once
// What the material widget of the edit dialogs, the extended material panel and the
// material result pane share: the controls of a material form, texture file names
// relative to the textures folder, choosing a texture file, and the preview pictures.

#include <QColor>
#include <QPixmap>
#include <QString>

class LineEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The controls of a material form: material combo, modulation, texture file with its
// button, rotation, the four coefficients and automatic repeat.
struct MaterialControls
{
    QGroupBox *group = nullptr;
    QVBoxLayout *vl1 = nullptr; // inside the group box
    QLabel *labm = nullptr;
    QComboBox *matCombo = nullptr;
    QCheckBox *domodulate = nullptr;
    LineEdit *textureField = nullptr;
    QToolButton *changeText = nullptr;
    QComboBox *rotate = nullptr;
    QLabel *labsx = nullptr, *labsy = nullptr, *labrx = nullptr, *labry = nullptr;
    QLineEdit *scalex = nullptr, *scaley = nullptr, *repeatex = nullptr, *repeatey = nullptr;
    QCheckBox *autorepeat = nullptr;

    // Builds the form on owner: the group box "Материал и текстура" in outer, the
    // material column (vl3) placed by placeColumn (into the given layout, which the
    // caller has put first into vl1), then the texture rows. margins/spacing < 0 keep
    // the style's defaults.
    void build(QWidget *owner, QBoxLayout *outer, int margins, int spacing,
               QBoxLayout *columnHost);
    // Repeat fields and their labels are enabled exactly when automatic repeat is off.
    void enableRepeat(bool autoRepeat);
    // The four coefficients shown with six significant digits.
    void showCoefficients(double scaleX, double scaleY, double repeatX, double repeatY);
};

// A texture name is a full path when its second character is ":" or its first is "/".
bool isFullTexturePath(const QString &name);
// The full path of a stored texture name (the textures folder followed by a relative one).
QString fullTexturePath(const QString &name);
// The name to store for a full path: relative when it lies under the textures folder
// (case-sensitive prefix), the full path otherwise.
QString storedTextureName(const QString &fullPath);

// A number typed into a coefficient field: taken into value when it parses (C locale);
// the field shows value in either case.
void takeCoefficient(QLineEdit *field, double &value);
// A texture name typed into the field: an empty field clears name; an existing file
// becomes the stored name (the field keeps the text); a missing file puts name back.
void takeTypedTextureName(LineEdit *field, QString &name);
// The texture button: a file dialog, its checks and messages, or the question whether to
// remove the texture when it is cancelled. True when name changed.
bool chooseTextureFile(QWidget *owner, LineEdit *field, QString &name);

// The colour a preview shows for a material number and object colour: the material's
// ambient colour when it carries its own colours, the object colour otherwise.
QColor materialPreviewColour(int materialNumber, const QColor &colour);
// The texture of a stored name fitted into size and turned clockwise by the rotation
// code (1: 90, 2: 180, 3: 270 degrees); with swapForQuarterTurns a quarter turn is fitted
// into the transposed size. A null pixmap when there is no texture or it does not load.
QPixmap texturePreview(const QString &name, const QSize &size, int rotationCode,
                       bool swapForQuarterTurns);
// The preview of a material: the texture alone when it loaded and is not modulated, the
// texture multiplied by the preview colour when modulated, the shaded colour disc of
// the material table otherwise.
QPixmap materialPreview(const QPixmap &texture, bool modulate, int materialNumber,
                        const QColor &colour, int discSize);
