#include "cutting/ui/cuttingtabs.h"

#include <QHBoxLayout>

TabRests::TabRests(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabRests"));
    new QHBoxLayout(this);
}

QStringList TabRests::pendingStatements() const
{
    return {};
}

TabSettings::TabSettings(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSettings"));
    new QHBoxLayout(this);
}

QStringList TabSettings::pendingStatements() const
{
    return {};
}

void TabSettings::reloadMaterials()
{
}
