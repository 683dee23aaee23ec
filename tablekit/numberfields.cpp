/*
 * Ends the edit of a typed number for spin boxes, guarded line edits and an input dialog. The text
 * goes through readTypedNumber with the field's range; a number that is read becomes the value and
 * is written back in the field's own spelling, while a refused text gives way to the old one and a
 * message is queued. For boxes and guards commitTyped is that end of an edit, reached by Enter, by
 * loss of focus or by commitTypedNumbers before a save. A second call finds nothing new typed and
 * returns true, so one refusal is not said twice.
 */
#include "tablekit/numberfields.h"

#include "common/prompts.h"
#include "tablekit/windowfit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <cmath>
#include <limits>

namespace brv {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}


// The typed text without the box's own prefix and suffix ("100%" of a scale is 100).
QString typedPart(const QString &text, const QString &prefix, const QString &suffix)
{
    // Each part is cut only where it still stands: with the suffix "%", both "100%" and a "100"
    // whose sign the user deleted give "100".
    QString typed = text;
    if (!prefix.isEmpty() && typed.startsWith(prefix))
        typed.remove(0, prefix.size());
    if (!suffix.isEmpty() && typed.endsWith(suffix))
        typed.chop(suffix.size());
    return typed;
}

// The name of a field as a label writes it ("Угол поворота:").
QString fieldOfLabel(const QString &label)
{
    QString field = label.simplified();
    while (field.endsWith(QLatin1Char(':')))
        field.chop(1);
    // Trimmed again because cutting the colon can bare a space: "Угол :" becomes "Угол " and then
    // "Угол".
    return field.trimmed();
}

} // namespace

void sayNumberRefusal(QWidget *near, const QString &message, const QString &title)
{
    // The message is shown later from the event loop, when the window may already be gone; the
    // QPointer is then null and the message has no parent. The lambda holds copies of the strings,
    // as the caller's references may not outlive this call.
    const QPointer<QWidget> parent(near ? near->window() : nullptr);
    const QString shownTitle = title.isEmpty() ? typedNumberRefusalTitle() : title;
    QMetaObject::invokeMethod(
        qApp, [parent, message, shownTitle]() { tell(PromptKind::Warning, shownTitle, message, parent.data()); },
        Qt::QueuedConnection);
}

bool takeTypedNumber(QWidget *near, const QString &field, const QString &text, const NumberRange &range,
                     double *value, const QString *kept)
{
    return takeTypedNumber(near, field, text, range, value, kept, RefusalWords());
}

bool takeTypedNumber(QWidget *near, const QString &field, const QString &text, const NumberRange &range,
                     double *value, const QString *kept, const RefusalWords &words)
{
    const TypedNumber typed = readTypedNumber(text, range);
    // The caller's value is written only here, so after a refusal it still holds what it held
    // before.
    if (typed.read()) {
        *value = typed.value;
        return true;
    }
    sayNumberRefusal(near, typedNumberRefusal(field, text, range, typed.outcome, kept, words), words.title);
    return false;
}

TypedNumberField::~TypedNumberField() = default;

void TypedNumberField::sayRefusal(QWidget *near, const QString &typed, TypedOutcome outcome, const QString &kept) const
{
    sayNumberRefusal(near, typedNumberRefusal(m_field, typed, m_range, outcome, &kept, m_words), m_words.title);
}

// ---- the spin boxes ---------------------------------------------------------------------

namespace detail {

template <class Spin, class Value>
TypedSpinBox<Spin, Value>::TypedSpinBox(QWidget *parent) : Spin(parent)
{
    // The base class depends on a template parameter, so its members are found only through
    // this->, here and in the methods below.
    this->setKeyboardTracking(false);
}

template <class Spin, class Value>
TypedNumber TypedSpinBox<Spin, Value>::typedValue(const QString &text) const
{
    return readTypedNumber(typedPart(text, this->prefix(), this->suffix()), m_range);
}

// While typing, whatever a person may be on the way to writing stays in the box: a key is
// never dropped, and the edit's end says what is wrong.
template <class Spin, class Value>
QValidator::State TypedSpinBox<Spin, Value>::validate(QString &input, int &) const
{
    return typedValue(input).read() ? QValidator::Acceptable : QValidator::Intermediate;
}

// Qt calls this for text that validate left Intermediate. The text stays as it was typed, so that
// commitTyped can read it and quote it in a refusal.
template <class Spin, class Value>
void TypedSpinBox<Spin, Value>::fixup(QString &) const
{
}

template <class Spin, class Value>
bool TypedSpinBox<Spin, Value>::commitTyped()
{
    QLineEdit *edit = this->lineEdit();
    const QString typed = typedPart(edit->text(), this->prefix(), this->suffix());
    // Compared as bare text, without prefix and suffix. After a refusal the box shows this text
    // again, so the focus loss that follows a refused Enter stops here.
    const QString shown = this->textFromValue(this->value());
    if (typed == shown)
        return true;
    const TypedNumber read = readTypedNumber(typed, m_range);
    if (read.read()) {
        // Kept before setValue replaces it, for the comparison and the signal below. A retyped
        // number is tidied without a signal: in a whole number box holding 30, "030" differs as
        // text, is read as 30 and is shown as "30" again.
        const Value previous = this->value();
        this->setValue(Value(read.value));
        edit->setText(this->prefix() + this->textFromValue(this->value()) + this->suffix());
        if (this->value() != previous)
            typedNumberTaken(this->value(), previous);
        return true;
    }
    // The old value comes back in a table cell too, but there without a message.
    edit->setText(this->prefix() + shown + this->suffix());
    if (!m_cell)
        sayRefusal(this, typed, read.outcome, shown);
    return false;
}

template <class Spin, class Value>
void TypedSpinBox<Spin, Value>::stepBy(int steps)
{
    // A step that would land on or below a refused minimum is dropped whole, not shortened. With
    // minimum 0 and single step 1, one step down from 1 gives 0 and the box stays at 1; ten steps
    // down from 2 give -8 and it stays at 2.
    if (m_range.aboveMinimum && double(this->value()) + double(steps) * double(this->singleStep()) <= m_range.minimum)
        return;
    Spin::stepBy(steps);
}

template <class Spin, class Value>
void TypedSpinBox<Spin, Value>::keyPressEvent(QKeyEvent *event)
{
    // A table commits its cell after the key (its delegate reads the text and says a
    // refusal): the box's own reading would put the old value back without a word first.
    if (m_cell && isEnter(event)) {
        event->ignore();
        return;
    }
    // A refused text holds the Enter back from the dialog's default button.
    if (isEnter(event) && !commitTyped()) {
        event->accept();
        return;
    }
    // An accepted Enter arrives here too, with the text already rewritten, so the base class reads
    // back the value just set.
    Spin::keyPressEvent(event);
}

template <class Spin, class Value>
void TypedSpinBox<Spin, Value>::focusOutEvent(QFocusEvent *event)
{
    // Must come before the base handler, which interprets the text itself and would put the old
    // value back with no refusal said.
    if (!m_cell)
        commitTyped();
    Spin::focusOutEvent(event);
}

// The template's methods are defined in this file, so other files can link only to the kinds
// instantiated here; a box over another value type needs its own line.
template class TypedSpinBox<QDoubleSpinBox, double>;
template class TypedSpinBox<QSpinBox, int>;

} // namespace detail

NumberBox::NumberBox(const QString &field, const NumberRange &range, QWidget *parent) : TypedSpinBox(parent)
{
    setField(field, range);
}

void NumberBox::setField(const QString &field, const NumberRange &range)
{
    m_field = field;
    m_range = range;
    // A spin box has a value at all times and no empty state, so the flag is cleared whatever the
    // caller's range says.
    m_range.emptyAllowed = false;
    // Set before the range, because setRange rounds its bounds to the decimals in force.
    setDecimals(range.decimals);
    setRange(range.minimum, range.maximum);
}

double NumberBox::valueFromText(const QString &text) const
{
    const TypedNumber typed = typedValue(text);
    // Qt may ask for the value of text that cannot be read; answering with the present value keeps
    // such text from moving it.
    return typed.read() ? typed.value : value();
}

QString NumberBox::textFromValue(double value) const
{
    // Bare of prefix and suffix: commitTyped compares it with the bare typed text and adds both
    // itself.
    return typedNumberText(value, decimals());
}

WholeNumberBox::WholeNumberBox(const QString &field, int minimum, int maximum, QWidget *parent) : TypedSpinBox(parent)
{
    setField(field, minimum, maximum);
}

// Until setField is called the box takes 0 to 99 and its field name is empty.
WholeNumberBox::WholeNumberBox(QWidget *parent) : WholeNumberBox(QString(), 0, 99, parent) {}

WholeNumberBox::WholeNumberBox(const QString &field, const NumberRange &range, QWidget *parent) : TypedSpinBox(parent)
{
    // Rounding inwards keeps both bounds inside the range: 0.5 to 10.5 becomes 1 to 10.
    setField(field, int(std::ceil(range.minimum)), int(std::floor(range.maximum)));
    // Copied after setField, which replaces m_range as a whole and would wipe the flags; a later
    // setField drops them as well.
    m_range.lowerCapped = range.lowerCapped;
    m_range.upperCapped = range.upperCapped;
}

void WholeNumberBox::setField(const QString &field, int minimum, int maximum)
{
    m_field = field;
    m_range = NumberRange::whole(minimum, maximum);
    setRange(minimum, maximum);
}

int WholeNumberBox::valueFromText(const QString &text) const
{
    const TypedNumber typed = typedValue(text);
    return typed.read() ? int(typed.value) : value();
}

QString WholeNumberBox::textFromValue(int value) const
{
    // Plain digits without group separators, whatever the locale: 1234 is "1234".
    return QString::number(value);
}

// ---- NumberEditGuard ------------------------------------------------------------------

NumberEditGuard::NumberEditGuard(QLineEdit *edit, const QString &field, const NumberRange &range)
    : QObject(edit), m_edit(edit), m_before(edit->text())
{
    // These members belong to the base class, so they are assigned here and not in the initializer
    // list.
    m_field = field;
    m_range = range;
    edit->installEventFilter(this);
    // A text set by the program is what an edit starts from; the first key of an edit is
    // seen before it changes the text.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_edited)
            m_before = text;
    });
    // textEdited comes from the user's changes and not from setText, so it also catches an edit
    // without a key press, such as a paste from the context menu.
    connect(edit, &QLineEdit::textEdited, this, [this]() { m_edited = true; });
    // After an Enter already committed in eventFilter, m_edited is false and this call returns at
    // once.
    connect(edit, &QLineEdit::editingFinished, this, [this]() { commitTyped(); });
}

bool NumberEditGuard::eventFilter(QObject *watched, QEvent *event)
{
    // A refused text holds the Enter back from the dialog's default button.
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))
        && m_edited && !commitTyped())
        return true;
    if (watched == m_edit && !m_edited && !m_edit->isReadOnly()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The type test must stay first: an InputMethod event is no QKeyEvent, and the short
        // circuit keeps the cast pointer from being used. A key that carries text, deletes, pastes
        // or cuts starts an edit; an arrow key carries no text and does not.
        if (event->type() == QEvent::InputMethod || !key->text().isEmpty() || key->key() == Qt::Key_Backspace
            || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)) {
            m_before = m_edit->text();
            m_edited = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NumberEditGuard::commitTyped()
{
    if (!m_edited)
        return true;
    // Cleared before the setText calls below, so that the textChanged handler takes the new text
    // as the start of the next edit.
    m_edited = false;
    const QString typed = m_edit->text();
    const TypedNumber read = readTypedNumber(typed, m_range);
    // Tested apart from read(), which is false for an empty field: here emptiness is an accepted
    // answer, and a later refusal goes back to the empty text.
    if (read.outcome == TypedOutcome::Empty) {
        m_before = QString();
        emit taken();
        return true;
    }
    if (read.read()) {
        // A whole-number field is written without decimals; otherwise -1 keeps just the digits the
        // number needs, so "1 234,50" becomes "1234,5".
        m_edit->setText(typedNumberText(read.value, m_range.decimals == 0 ? 0 : -1));
        m_before = m_edit->text();
        emit taken();
        return true;
    }
    const QString kept = m_before;
    // The old text is back before refused() is emitted, so a slot that reads the edit sees the
    // kept text.
    m_edit->setText(kept);
    sayRefusal(m_edit, typed, read.outcome, kept);
    emit refused();
    return false;
}

bool NumberEditGuard::number(double *value) const
{
    // Reads the text as it stands, even in the middle of an edit, without ending that edit; on
    // false the caller's value is untouched.
    const TypedNumber read = readTypedNumber(m_edit->text(), m_range);
    if (!read.read())
        return false;
    *value = read.value;
    return true;
}

NumberEditGuard *guardNumberEdit(QLineEdit *edit, const QString &field, const NumberRange &range)
{
    return new NumberEditGuard(edit, field, range);
}

bool commitTypedNumbers(QWidget *window)
{
    bool taken = true;
    if (!window)
        return taken;
    for (QAbstractSpinBox *box : window->findChildren<QAbstractSpinBox *>()) {
        // TypedNumberField is no QObject, so findChildren cannot search for it and the cast picks
        // out its boxes. commitTyped stands left of && so that it runs for every field: after a
        // refusal in the first box, the second is still read.
        if (auto *field = dynamic_cast<TypedNumberField *>(box))
            taken = field->commitTyped() && taken;
    }
    for (NumberEditGuard *guard : window->findChildren<NumberEditGuard *>())
        taken = guard->commitTyped() && taken;
    return taken;
}

// ---- NumberInputDialog ------------------------------------------------------------------

NumberInputDialog::NumberInputDialog(QWidget *parent, const QString &title, const QString &label, double value,
                                     const NumberRange &range)
    : QInputDialog(parent), m_field(fieldOfLabel(label)), m_range(range), m_value(value)
{
    setWindowTitle(title);
    setLabelText(label);
    // Text mode leaves the reading to done(); the dialog's own number modes would bound the input
    // themselves.
    setInputMode(QInputDialog::TextInput);
    setTextValue(typedNumberText(value, -1));
    setOkButtonText(QStringLiteral("ОК"));
    setCancelButtonText(QStringLiteral("Отмена"));
    // As wide as its title asks ("Введите число" is wider than its field).
    fitWindowWhenShown(this);
}

void NumberInputDialog::done(int result)
{
    // Cancel skips the reading, so number() still gives the value the dialog was opened with.
    if (result == QDialog::Accepted) {
        double value = 0;
        const QString kept = typedNumberText(m_value, -1);
        if (!takeTypedNumber(this, m_field, textValue(), m_range, &value, &kept)) {
            // Returning without the base done() keeps the dialog open, and the queued message
            // appears over it.
            setTextValue(kept);
            return;
        }
        m_value = value;
    }
    QInputDialog::done(result);
}

} // namespace brv
