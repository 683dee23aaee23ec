#pragma once
// The small property widgets that the object edit dialogs stack: the object's name, one
// point's coordinates, one length and the colour of the object's lines. Each is filled
// once when the dialog is built; the dialog asks it at its acceptance what changed, and
// the name and line colour widgets write their attribute inside the dialog's transaction.

#include <QWidget>

#include <TDF_Label.hxx>

class QLabel;
class QLineEdit;

class NameWidget : public QWidget
{
    Q_OBJECT
public:
    // nameLabel is the object's label 0/0.
    explicit NameWidget(const TDF_Label &nameLabel);
    // Writes the edited name with every blank replaced by "_"; nothing when unchanged.
    void apply();
    // Why the edited name cannot be kept in the document; empty when it can (or is unchanged).
    QString refusal() const;

private:
    TDF_Label m_label;
    QString m_loaded;
    QLineEdit *m_edit;
};

class XYZWidget : public QWidget
{
    Q_OBJECT
public:
    XYZWidget(const double &x, const double &y, const double &z, const QString &title);
    // A coordinate moved by more than 1e-7 from the value first shown.
    bool isChanged() const;
    void values(double &x, double &y, double &z) const;

private slots:
    void valueChanged();

private:
    double m_initial[3];
    double m_current[3];
    QLineEdit *m_edits[3];
};

class DiamWidget : public QWidget
{
    Q_OBJECT
public:
    DiamWidget(const double &value, const QString &title);
    bool isChanged() const;
    double value() const;

private slots:
    void valueChanged();

private:
    double m_initial;
    double m_current;
    QLineEdit *m_edit;
};

class LineColorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LineColorWidget(const TDF_Label &object);
    // Writes the colour to the presentation and to 0/3 when it changed.
    void apply();
    QColor currentColor() const;

public slots:
    // The colour dialog; an accepted colour becomes the current one.
    void setColor();

private:
    void showSwatch();

    TDF_Label m_object;
    int m_initial[3] = {0, 0, 0};
    int m_current[3] = {0, 0, 0};
    QLabel *m_swatch;
};
