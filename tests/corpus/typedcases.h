#pragma once
// The texts a workshop types into number fields, tried in every kind of field of the real
// windows, and how a field's answer to each is checked: the value read back from where the
// program stores it, or the refusal the user was shown (with the field's name), the stored
// value left as it was. The programs run under the locale of the test's environment
// (ru_RU.UTF-8 and C, each a test of its own).

#include "tests/support/dialoganswerer.h"
#include "tests/support/patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVector>

#include <functional>

namespace typedcases {

// What a case gives: "=value" stored (an empty value: the field cleared), "!words" refused
// with a message containing the words.
struct Case
{
    const char *name;
    QString text;
    QString outcome;
};

// The texts of the issue, in this order; `past` and `negative` are the field's own.
inline QStringList caseTexts(const QString &past, const QString &negative)
{
    return {QStringLiteral("1 234,50"), QStringLiteral("1234,5"), QStringLiteral("1234.5"), QStringLiteral("12."),
            QStringLiteral("-0"),      QStringLiteral("1e3"),    QStringLiteral("0x10"),   QString(),
            QStringLiteral("abc"),     past,                     negative};
}

inline const char *const kCaseNames[] = {"comma and thousands", "comma", "point", "trailing point", "minus zero",
                                         "exponent", "hexadecimal", "empty", "word", "past the bound", "negative"};

// The cases of a field: the texts above with the outcomes given in the same order, then any
// cases of the field's own.
inline QVector<Case> fieldCases(const QString &past, const QString &negative, const QStringList &outcomes,
                                const QVector<Case> &more = {})
{
    QVector<Case> cases;
    const QStringList texts = caseTexts(past, negative);
    for (int i = 0; i < texts.size(); ++i)
        cases.append({kCaseNames[i], texts.at(i), outcomes.value(i)});
    return cases + more;
}

// Types the text into the widget a key at a time, as a keyboard gives it (blanks of any kind,
// Cyrillic letters and all).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const Qt::Key key = c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// Runs one case: `type` types the text into the field and ends the edit as a user does,
// `stored` reads the field's value back from where the program keeps it. A refusal must be
// shown once, name the field and leave the stored value as it was; a taken text must show
// nothing.
// A field that says some refusals in its own words: its title, and its text for each refusal
// it words itself (by the outcome's refusal word); the others are the gate's words under its
// title.
struct OwnWords
{
    QString title;
    QMap<QString, QString> texts;
};

inline void check(const QString &field, const Case &c, const std::function<void(const QString &)> &type,
                  const std::function<QString()> &stored, const OwnWords &own = OwnWords())
{
    const QString before = stored();
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The refusal is a message; a window the case types into is the test's own.
    answers.onlyMessageBoxes();
    type(c.text);
    const QString what = QStringLiteral("%1, %2 «%3»").arg(field, QLatin1String(c.name), c.text);
    if (c.outcome.startsWith(QLatin1Char('!'))) {
        QTRY_VERIFY2_WITH_TIMEOUT(answers.count() == 1, qPrintable(what + QStringLiteral(": no refusal")), brvtest::kPatienceMs);
        const QString message = answers.texts().first();
        if (own.texts.contains(c.outcome)) {
            QCOMPARE(message, own.texts.value(c.outcome));
        } else {
            QVERIFY2(message.startsWith(QStringLiteral("«%1»: ").arg(field)), qPrintable(what + QStringLiteral(": ") + message));
            QVERIFY2(message.contains(c.outcome.mid(1)), qPrintable(what + QStringLiteral(": ") + message));
        }
        QCOMPARE(answers.seen().first().title, own.title.isEmpty() ? QStringLiteral("Неверное число") : own.title);
        QCOMPARE(stored(), before);
    } else {
        QCoreApplication::processEvents();
        QVERIFY2(answers.count() == 0, qPrintable(what + QStringLiteral(": ") + answers.texts().join(QLatin1Char('\n'))));
        QCOMPARE(stored(), c.outcome.mid(1));
    }
}

// The locale the test runs under, as Qt reads it from the environment.
inline QString systemLocale()
{
    return QLocale::system().name();
}

// Refusal words.
inline QString notNumber() { return QStringLiteral("!не число"); }
inline QString outside() { return QStringLiteral("!вне допустимых пределов"); }
inline QString notWhole() { return QStringLiteral("!не целое число"); }
inline QString nothing() { return QStringLiteral("!значение не введено"); }

} // namespace typedcases

Q_DECLARE_METATYPE(typedcases::Case)
Q_DECLARE_METATYPE(QVector<typedcases::Case>)
