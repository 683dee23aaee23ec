#include "editor/core/commandhistory.h"

#include "common/history.h"
#include "editor/core/activedocument.h"
#include "editor/core/editorframe.h"
#include "editor/core/inputbounds.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// How much of a history line the panel is given: its characters up to their bound, and no
// further than its runs without a place to break (the places the panel's layout breaks a
// line at) cost, the square of each run's length counted.
int shownHistoryLength(const QString &text)
{
    const qint64 longest = inputbounds::kLongestHistoryRun;
    if (text.size() <= longest)
        return text.size();
    const int most = std::min(text.size(), inputbounds::kMostHistoryCharacters);
    const qint64 budget = longest * longest;
    qint64 spent = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.constData(), most);
    int start = 0;
    while (start < most) {
        int next = breaks.toNextBoundary();
        if (next <= start || next > most)
            next = most;
        const qint64 run = next - start;
        if (spent + run * run > budget)
            return start + int(std::sqrt(double(budget - spent)));
        spent += run * run;
        start = next;
    }
    return most;
}

} // namespace

void CommandHistory::appendHistory(const QString &text)
{
    // The history panel lays out every line it holds: a line of millions of characters (the
    // log of an object given so long a name) held the program for minutes. Such a line is
    // shown and logged cut where it would cost more than its bounds allow, saying so.
    int shown = shownHistoryLength(text);
    if (shown < text.size() && shown > 0 && text.at(shown - 1).isHighSurrogate())
        --shown;
    const QString line = shown == text.size()
                             ? text
                             : text.left(shown)
                                   + QStringLiteral("… (строка сокращена: в ней %1 символов, показаны первые %2)")
                                         .arg(text.size())
                                         .arg(shown);
    brv::logHistory(line);
    if (m_active.frame())
        m_active.frame()->appendHistory(line);
}

void CommandHistory::history(const QString &command, const QString &result)
{
    appendHistory(QStringLiteral("Команда: ") + command + QStringLiteral("\nРезультат: ") + result);
}

void CommandHistory::setPrompt(const QString &text)
{
    if (m_active.frame())
        m_active.frame()->setCommandPrompt(text);
}

void CommandHistory::showStatusMessage(const QString &text)
{
    if (m_active.frame())
        m_active.frame()->showStatusMessage(text);
}

void CommandHistory::setCommandLine(const QString &text)
{
    if (m_active.frame())
        m_active.frame()->setCommandLine(text);
}

void CommandHistory::clear()
{
    if (m_active.frame())
        m_active.frame()->clearHistory();
}
