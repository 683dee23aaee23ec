#pragma once
// Failures of the geometry kernel as the user reads them: the numbered heading of the
// failure's kind and the kernel's own details. Every place where a command, a macro
// function or an event handler reaches the kernel turns its failures into these texts.

#include <QString>

#include <exception>

class Standard_Failure;

// A call refused while it ran, for a reason already said in Russian (a number that is not
// finite once converted, say): thrown by a handler, caught where the kernel's failures are
// caught, so that what the call changed is taken back, and given to the user as it stands.
class RefusedCall : public std::exception
{
public:
    explicit RefusedCall(const QString &text) : m_text(text) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return "refused call"; }

private:
    QString m_text;
};

// "Ошибка № 2. Ошибка построения." for the most specific known kind; empty for a null
// failure or a kind that has no heading.
QString kernelFailureHeading(const Standard_Failure *failure);
// The heading and the kernel's details in one line ("... Сведения об ошибке: ..."), or
// "Неизвестная ошибка." when there is no heading.
QString kernelFailureText(const Standard_Failure *failure);
// The kernel's own message in Russian: a known English text translated, any other English
// text left out (may be empty).
QString kernelFailureDetails(const Standard_Failure *failure);
QString russianKernelDetails(const QString &message);
// Inside a catch block: the Russian text of the exception being handled (a kernel failure,
// a refused call, memory run out, anything else as an unknown error).
QString currentFailureText();
