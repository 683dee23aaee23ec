#pragma once
#include "database/orders/ticklistdialog.h"

#include <QStringList>

// "Выбор материалов для раскроя": the panel materials of one order's parts marked for
// cutting; hands the parts of each ticked material to the cutting program.
class FCustomCut : public TickListDialog
{
    Q_OBJECT
public:
    explicit FCustomCut(const QString &customId);
    ~FCustomCut() override;

    QString customId;
    QStringList materialNames;
    bool materialsFound = false;

public slots:
    void startCutting();
};

namespace brv {

// Empties Parts of Cutting.db in the application folder (creating Lists and Parts when
// missing) and fills it with the order's parts of one material marked for cutting. The
// parts are read first and written in one transaction; false when any statement failed.
bool exportCuttingParts(const QString &customId, const QString &material);

// Hands the materials to the cutting program one after the other: each program started
// takes its job from Cutting.db, so the parts of the next material are written only after
// the program started for the previous one has ended. Runs on after the dialog is gone.
void startCuttingQueue(const QString &customId, const QStringList &materials);

} // namespace brv
