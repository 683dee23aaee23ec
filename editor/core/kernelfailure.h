#pragma once
// Failures of the geometry kernel as the user reads them: the numbered heading of the
// failure's kind and the kernel's own details. Every place where a command, a macro
// function or an event handler reaches the kernel turns its failures into these texts.

#include <QString>

class Standard_Failure;

// "Ошибка № 2. Ошибка построения." for the most specific known kind; empty for a null
// failure or a kind that has no heading.
QString kernelFailureHeading(const Standard_Failure *failure);
// The heading and the kernel's details in one line ("... Сведения об ошибке: ..."), or
// "Неизвестная ошибка." when there is no heading.
QString kernelFailureText(const Standard_Failure *failure);
// The kernel's own message (may be empty).
QString kernelFailureDetails(const Standard_Failure *failure);
