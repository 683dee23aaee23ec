#pragma once
// The widget side of typed numbers (common/typednumber.h): every spin box of the programs is
// one of these two boxes, and every line edit, table cell, input dialog and command line
// that takes a number reads it through takeTypedNumber. A box takes what a person writes
// ("1 234,50", "1234.5", "12."), shows its value with a decimal comma, and never drops a key
// at a bound: what it cannot take is refused when the edit ends (Enter, leaving the field)
// with a message naming the field and its range, and the box shows its old value again.
// Its value changes only when an edit ends (no keyboard tracking), so that a value on the
// way to another ("15" of "150") never reaches the form.

#include "common/typednumber.h"

#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QSpinBox>

class QLineEdit;

namespace brv {

// Says a refusal in a message box near the widget (through the program's prompter) as soon
// as the event under way has been handled: a box opened while the focus passes to a button
// would swallow the button's click half done. `title` empty: the gate's.
void sayNumberRefusal(QWidget *near, const QString &message, const QString &title = QString());

// The typed text as a number of the field: true and the value, or false after the refusal
// was said (`kept`, when given, is the value the field keeps, named in the message).
bool takeTypedNumber(QWidget *near, const QString &field, const QString &text, const NumberRange &range,
                     double *value, const QString *kept = nullptr);
// The same for a field that says its refusals in its own words.
bool takeTypedNumber(QWidget *near, const QString &field, const QString &text, const NumberRange &range,
                     double *value, const QString *kept, const RefusalWords &words);

// What both boxes share: the field's name and range, and the end of an edit.
class TypedNumberField
{
public:
    virtual ~TypedNumberField();
    // Takes the text typed since the last edit ended: true when it was taken or nothing new
    // was typed; false when it was refused (said, unless a table says it, and the old value
    // shown again).
    virtual bool commitTyped() = 0;
    QString fieldName() const { return m_field; }
    NumberRange numberRange() const { return m_range; }
    // A table cell's editor: the delegate reads the text and says a refusal itself.
    void setCellEditor(bool cell) { m_cell = cell; }
    // The field's own words for its refusals (see RefusalWords).
    void setRefusalWords(const RefusalWords &words) { m_words = words; }

protected:
    // Says the refusal of the typed text near the field, in its words where it has them.
    void sayRefusal(QWidget *near, const QString &typed, TypedOutcome outcome, const QString &kept) const;

    QString m_field;
    NumberRange m_range;
    RefusalWords m_words;
    bool m_cell = false;
};

namespace detail {

// The spin box of either kind of value: no key dropped, the typed text taken or refused when
// the edit ends (instantiated for the two boxes below).
template <class Spin, class Value>
class TypedSpinBox : public Spin, public TypedNumberField
{
public:
    bool commitTyped() override;
    // The arrows never step onto a minimum the field refuses.
    void stepBy(int steps) override;

protected:
    explicit TypedSpinBox(QWidget *parent);
    // The box's signal of a typed number taken in place of `previous`.
    virtual void typedNumberTaken(Value value, Value previous) = 0;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The typed number the box holds now: its text without the box's prefix and suffix.
    TypedNumber typedValue(const QString &text) const;
};

} // namespace detail

class NumberBox : public detail::TypedSpinBox<QDoubleSpinBox, double>
{
    Q_OBJECT
public:
    // `range.decimals` digits after the comma are shown and kept.
    NumberBox(const QString &field, const NumberRange &range, QWidget *parent = nullptr);
    void setField(const QString &field, const NumberRange &range);
    // The value as files and databases hold it: its decimals after a point ("5000.50").
    QString storedText() const { return QString::number(value(), 'f', decimals()); }

signals:
    // A typed number was taken in place of `previous` (a form may ask about it then).
    void committed(double value, double previous);

protected:
    void typedNumberTaken(double value, double previous) override { emit committed(value, previous); }
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
};

class WholeNumberBox : public detail::TypedSpinBox<QSpinBox, int>
{
    Q_OBJECT
public:
    WholeNumberBox(const QString &field, int minimum, int maximum, QWidget *parent = nullptr);
    // A box of a Designer form (made by its generated code), named and bounded by setField.
    explicit WholeNumberBox(QWidget *parent = nullptr);
    // The whole numbers within the range (its bounds rounded inwards); a refusal by a cap of
    // the range says so, as the range's own refusal does.
    WholeNumberBox(const QString &field, const NumberRange &range, QWidget *parent = nullptr);
    void setField(const QString &field, int minimum, int maximum);

signals:
    void committed(int value, int previous);

protected:
    void typedNumberTaken(int value, int previous) override { emit committed(value, previous); }
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
};

// A line edit that holds a number (a term in days, a floor typed into a list, a size): what
// the user typed is read when the edit ends, and a refused text is said and replaced by the
// text the field had before. Its text stays a text (read with readTypedNumber); an accepted
// number is written back as its user writes it ("030" becomes "30", "1 234,50" "1234,5").
class NumberEditGuard : public QObject, public TypedNumberField
{
    Q_OBJECT
public:
    NumberEditGuard(QLineEdit *edit, const QString &field, const NumberRange &range);
    bool commitTyped() override;
    // The field's number: its text read, false for an empty or refused one.
    bool number(double *value) const;

signals:
    // An edit ended with a number taken, or refused (the text before it shown again).
    void taken();
    void refused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QString m_before; // the text before the user's edit
    bool m_edited = false;
};

// Puts the guard on the line edit (a child of it); returns the guard.
NumberEditGuard *guardNumberEdit(QLineEdit *edit, const QString &field, const NumberRange &range);

// Ends the edit of every number box in the window (the one with the focus above all), as
// a save that does not move the focus must before it reads their values; false when one was
// refused.
bool commitTypedNumbers(QWidget *window);

// The number input of the programs' prompters: a text field whose OK reads the text through
// takeTypedNumber, and stays open with the old value when it is refused.
class NumberInputDialog : public QInputDialog
{
    Q_OBJECT
public:
    NumberInputDialog(QWidget *parent, const QString &title, const QString &label, double value,
                      const NumberRange &range);
    double number() const { return m_value; }
    void done(int result) override;

private:
    QString m_field;
    NumberRange m_range;
    double m_value;
};

} // namespace brv
