#pragma once
// The editor of the base materials: the built-in materials of the material table, read
// only, above the user's own materials (table BaseMaterials of Settings.db), with a panel
// that shows the four colours, six coefficients, reflection modes and type of the
// material of the current row. A built-in material is changed by copying it into the
// user table. "Закрыть" saves and makes the material table read the user materials again.

#include "editor/libraries/settingstableeditor.h"

#include <Graphic3d_MaterialAspect.hxx>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

class FBaseMaterials : public SettingsTableEditor
{
    Q_OBJECT
public:
    FBaseMaterials();
    ~FBaseMaterials() override;

    // The 24 column texts of a built-in material's row: key and number, the four colours
    // (components 0..1 times 255, truncated), the six coefficients, the modes, the type,
    // the refraction index and the name.
    static QStringList systemRow(int number, const QString &name, const Graphic3d_MaterialAspect &aspect);
    // The smallest number that no built-in material and no user row uses.
    int freeNumber() const;

public slots:
    void findSysRow();
    void cellChangedUserMatTable();
    void copySystemRows();
    void pasteRow() override;
    // The "Закрыть" button: stores the panel, saves and closes; a failed save keeps the
    // window open with its edits.
    void ApplyChanges();
    void sysmatActivated(const QModelIndex &current, const QModelIndex &previous);
    void usermatActivated(const QModelIndex &current, const QModelIndex &previous);
    void setColor(QObject *label);
    void editCoef(const QString &text);
    void translChanged(const int &value);
    void someView();
    void clickedAtSysAct(const QModelIndex &index);
    void clickedAtTableAct(const QModelIndex &index);

protected:
    QList<StoredField> storedFields(int row) const override;
    QString rowName(int row) const override;
    bool beforeSave() override;
    void afterSave() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Coefficient
    {
        QGroupBox *box;
        QLabel *swatch;  // null for shininess and transparency
        QSlider *slider;
        QLineEdit *edit;
        int colourColumn;  // first of the three colour columns, -1 without a colour
        int column;        // the coefficient's column
    };

    void buildForm();
    void buildSystemTable();
    void buildSystemActions(QToolButton *button);
    void showMaterial(bool system, int row);
    void storeMaterial(int row);
    void paintSwatch(QLabel *label, const QColor &colour);
    void showColour(MyModel *model, const QModelIndex &index, bool editable);
    void showModes(MyModel *model, const QModelIndex &index, bool editable);
    void renumberPasted(int firstRow, int lastRow);

    MyModel *m_sysModel = nullptr;
    QTableView *m_sysView = nullptr;
    QPushButton *m_someView = nullptr;
    QRadioButton *m_isPhysic = nullptr;
    QRadioButton *m_isAspect = nullptr;
    QGroupBox *m_physicBox = nullptr;
    QList<Coefficient> m_coefficients;
    QList<QGroupBox *> m_panelBoxes;
    bool m_systemShown = true;
    bool m_closing = false;
    QString m_swatchStyle;
};
