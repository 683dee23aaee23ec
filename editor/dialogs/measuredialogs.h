#pragma once
// The measuring dialogs of one named object of the active document: its centre of mass
// (with a button that makes a point there), its edge length, area and volume in a chosen
// unit, its bounding box and its matrix of inertia. Each is modal, has no parent and
// deletes itself on close. A constructor that cannot find the object or its shape shows
// a warning box, clears *ok and builds no widgets; the caller then deletes the dialog
// without showing it.

#include <QDialog>

#include <TDF_Label.hxx>

class QCheckBox;
class QLineEdit;

class CenterOfMassDialog : public QDialog
{
    Q_OBJECT
public:
    CenterOfMassDialog(const QString &objectName, const TDF_Label &root, bool *ok);

public slots:
    // A "Point" object at the centre, in its own undo step; the dialog stays open.
    void MakePoint();

private:
    QString m_name;
    double m_x = 0.0, m_y = 0.0, m_z = 0.0;
};

class BasicPropDialog : public QDialog
{
    Q_OBJECT
public:
    BasicPropDialog(const QString &objectName, const TDF_Label &root, bool *ok);

private slots:
    void ChangeCurrentUnits();
    void ChangeExponent();

private:
    void showValues(double lengthFactor, double areaFactor, double volumeFactor);
    QString formatted(double value) const;

    double m_length = 0.0, m_area = 0.0, m_volume = 0.0;
    QLineEdit *m_edits[3] = {nullptr, nullptr, nullptr};
    QCheckBox *m_units[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    bool m_exponent = true;
};

class GabaritInfoDialog : public QDialog
{
    Q_OBJECT
public:
    GabaritInfoDialog(const QString &objectName, const TDF_Label &root, bool *ok);
};

class InertiaInfoDialog : public QDialog
{
    Q_OBJECT
public:
    InertiaInfoDialog(const QString &objectName, const TDF_Label &root, bool *ok);
};

// Registers the four dialogs under their class names: DialogCall::names are the words of
// the object's name (joined by blanks), DialogCall::root the document's main label; a
// dialog that has something to show runs modally, and the result is its exec() code
// (0 when nothing was shown).
void registerMeasureDialogs();
