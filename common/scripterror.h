#pragma once
#include <QString>

namespace brv {

// The description of a script error in Russian. Takes the error as the script engine gives
// it ("ReferenceError: Can't find variable: S") and names the fault and what it concerns
// ("Неизвестная переменная: S"); the text of an error a script raised itself
// ("Error: Нет размера") is kept, and a thrown value that is no error is returned as it is.
QString scriptErrorText(const QString &error);
// The message of an error alone ("Out of memory") in Russian when it is one the engine gives;
// any other message (one a script or a function of the program raised) as it is.
QString scriptMessageText(const QString &message);

} // namespace brv
