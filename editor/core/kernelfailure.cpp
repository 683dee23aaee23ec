/*
 * Turns an exception from the geometry kernel into one line of Russian text for the user. The
 * failure's class picks a numbered heading from one table, and its message is matched against a
 * second table of known English fragments; the two results are joined when both exist. A catch
 * block hands over whatever it caught by rethrowing it here, so a single entry point also covers
 * refused calls, exhausted memory and foreign exceptions. The tables are constant and searched
 * from the top, so the order of their rows decides the answer.
 */
#include "editor/core/kernelfailure.h"

#include <QRegularExpression>
#include <QVector>

#include <new>

#include <Standard_AbortiveTransaction.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_DimensionError.hxx>
#include <Standard_DimensionMismatch.hxx>
#include <Standard_DivideByZero.hxx>
#include <Standard_DomainError.hxx>
#include <Standard_ImmutableObject.hxx>
#include <Standard_MultiplyDefined.hxx>
#include <Standard_NegativeValue.hxx>
#include <Standard_NoMoreObject.hxx>
#include <Standard_NoSuchObject.hxx>
#include <Standard_NotImplemented.hxx>
#include <Standard_NullObject.hxx>
#include <Standard_NullValue.hxx>
#include <Standard_NumericError.hxx>
#include <Standard_OutOfMemory.hxx>
#include <Standard_OutOfRange.hxx>
#include <Standard_Overflow.hxx>
#include <Standard_ProgramError.hxx>
#include <Standard_RangeError.hxx>
#include <Standard_TooManyUsers.hxx>
#include <Standard_TypeMismatch.hxx>
#include <Standard_Underflow.hxx>

namespace {

// One row of the heading table; a failure belongs to it when its class is this type or derives
// from it.
struct FailureKind
{
    Handle(Standard_Type) type;
    const char *heading;
};

// Every class stands before its bases, so the most specific kind is reported.
const QVector<FailureKind> &failureKinds()
{
    // Built on the first call and kept from then on. A new class must be inserted above any base
    // of it already listed, or the base's row would answer first.
    static const QVector<FailureKind> kinds = {
        {STANDARD_TYPE(Standard_AbortiveTransaction), "Ошибка № 1. Прерванная транзакция."},
        {STANDARD_TYPE(Standard_ConstructionError), "Ошибка № 2. Ошибка построения."},
        {STANDARD_TYPE(Standard_DimensionMismatch), "Ошибка № 3. Несоответствие измерения."},
        {STANDARD_TYPE(Standard_DimensionError), "Ошибка № 4. Ошибка измерения."},
        {STANDARD_TYPE(Standard_DivideByZero), "Ошибка № 5. Деление на ноль."},
        {STANDARD_TYPE(Standard_NullObject), "Ошибка № 6. Нулевой объект."},
        {STANDARD_TYPE(Standard_ImmutableObject), "Ошибка № 7. Неизменный Объект."},
        {STANDARD_TYPE(Standard_MultiplyDefined), "Ошибка № 8. Повторный заголовок."},
        {STANDARD_TYPE(Standard_NegativeValue), "Ошибка № 9. Отрицательная величина."},
        {STANDARD_TYPE(Standard_NoMoreObject), "Ошибка № 10. Больше нет объектов."},
        {STANDARD_TYPE(Standard_NoSuchObject), "Ошибка № 11. Нет такого объекта."},
        {STANDARD_TYPE(Standard_NullValue), "Ошибка № 12. Нулевое значение."},
        {STANDARD_TYPE(Standard_OutOfRange), "Ошибка № 13. Вне диапазона."},
        {STANDARD_TYPE(Standard_RangeError), "Ошибка № 14. Ошибка диапазона."},
        {STANDARD_TYPE(Standard_TypeMismatch), "Ошибка № 15. Несоответствие типов."},
        {STANDARD_TYPE(Standard_DomainError), "Ошибка № 16. Ошибка области."},
        {STANDARD_TYPE(Standard_NotImplemented), "Ошибка № 17. Невозможно осуществить."},
        {STANDARD_TYPE(Standard_Overflow), "Ошибка № 18. Перегрузка."},
        {STANDARD_TYPE(Standard_Underflow), "Ошибка № 19. Недогрузка."},
        {STANDARD_TYPE(Standard_NumericError), "Ошибка № 20. Числовая ошибка."},
        {STANDARD_TYPE(Standard_OutOfMemory), "Ошибка № 21. Не хватает памяти."},
        {STANDARD_TYPE(Standard_ProgramError), "Ошибка № 22. Ошибка программы."},
        {STANDARD_TYPE(Standard_TooManyUsers), "Ошибка № 23. Слишком много пользователей."},
    };
    return kinds;
}

} // namespace

QString kernelFailureHeading(const Standard_Failure *failure)
{
    if (failure) {
        // IsKind also accepts derived classes, so the first hit ends the search. A
        // Standard_OutOfRange is a Standard_RangeError and a Standard_DomainError too, yet gets №
        // 13 because that row precedes № 14 and № 16.
        for (const FailureKind &kind : failureKinds())
            if (failure->IsKind(kind.type))
                return QString::fromUtf8(kind.heading);
    }
    // Reached for null and for a class outside the table, such as a plain Standard_Failure;
    // kernelFailureText tests for this empty string.
    return QString();
}

namespace {

struct KnownDetails
{
    const char *english;
    const char *russian;
};

// The kernel's own texts that a user meets, by a part of the text; the first match holds.
const KnownDetails Known[] = {
    {"zero norm", "направление задано вектором нулевой длины (совпадающими точками)"},
    {"null magnitude", "направление задано вектором нулевой длины (совпадающими точками)"},
    {"parallel", "направления параллельны, плоскость или ось не определяются"},
    {"not done", "операция не выполнена"},
    {"NotDone", "операция не выполнена"},
    {"bad_alloc", "не хватает памяти"},
    {"out of memory", "не хватает памяти"},
    {"Out of memory", "не хватает памяти"},
    {"index out of range", "индекс вне допустимых пределов"},
    {"Out of range", "значение вне допустимых пределов"},
    {"division by zero", "деление на ноль"},
    {"Divide by zero", "деление на ноль"},
    {"Null", "нет данных для построения"},
    {"null", "нет данных для построения"},
};

} // namespace

QString russianKernelDetails(const QString &message)
{
    // The search is case-sensitive, hence the paired spellings in the table. The short "null" has
    // to stay last: "null magnitude" contains it and would otherwise lose its more precise
    // translation.
    for (const KnownDetails &known : Known)
        if (message.contains(QLatin1String(known.english)))
            return QString::fromUtf8(known.russian);
    // Any other English text of the kernel is not passed on: the heading says the kind.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    // Three Latin letters in a row count as English, so a message already in Russian, or one with
    // only numbers or a two-letter name, passes through trimmed.
    return message.contains(english) ? QString() : message.trimmed();
}

QString kernelFailureDetails(const Standard_Failure *failure)
{
    // A null failure and a null message both end up as an empty string, which yields empty
    // details.
    const char *message = failure ? failure->GetMessageString() : nullptr;
    return russianKernelDetails(QString::fromUtf8(message ? message : ""));
}

QString currentFailureText()
{
    try {
        // Rethrows the exception being handled so the clauses below can sort it by type; with no
        // exception in flight this would terminate the program.
        throw;
    } catch (const Standard_Failure &failure) {
        return kernelFailureText(&failure);
    } catch (const RefusedCall &refusal) {
        return refusal.text();
    } catch (const std::bad_alloc &) {
        // Only the C++ allocation failure lands here; Standard_OutOfMemory is a Standard_Failure
        // and is caught above, with heading № 21.
        return QStringLiteral("Не хватает памяти для выполнения команды.");
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка.");
    }
}

QString kernelFailureText(const Standard_Failure *failure)
{
    const QString heading = kernelFailureHeading(failure);
    // Without a heading the details are dropped as well, even if the message could be translated.
    if (heading.isEmpty())
        return QStringLiteral("Неизвестная ошибка.");
    const QString details = kernelFailureDetails(failure);
    if (details.isEmpty())
        return heading;
    // A Standard_ConstructionError whose message contains "zero norm" gives heading № 2, then this
    // label, then the sentence about a zero-length vector.
    return heading + QStringLiteral(" Сведения об ошибке: ") + details;
}
