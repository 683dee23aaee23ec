#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

namespace brv {

// Rounds the value in place to a multiple of step; exactly half a step rounds down.
double &roundToStep(double &value, const double &step);
// Single-precision form used by the cutting program's summaries.
float roundToStep(const float &value, const float &step);

// One of three Russian word forms for the number (1 файл, 2 файла, 5 файлов).
QString pluralForm(const int &n, const QStringList &forms);


// A folder as a user typed or stored it ("Кухни", "Кухни/" or nothing), ready to have a
// file or folder name appended: it ends with "/" unless it is empty.
QString folderPath(const QString &folder);

// Replaces %1..%n by the values; a placeholder beyond the values is removed.
QString fillTemplate(const QString &text, const QStringList &values);

// The filter of image files for file dialogs.
QString imageFileFilter();

// An amount of money in roubles and kopecks in Russian words.
QString amountInWords(const double &amount);

} // namespace brv
