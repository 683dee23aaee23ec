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

class OwnerLock;

// The position of a material in the cutting program's library (its Materials table read in
// ascending Nmb order, as the cutting program numbers them) whose name is `material`
// exactly; -1 when the library holds none of that name. `cuttingDb` is an open connection's
// name.
int cuttingMaterialIndex(const QString &cuttingDb, const QString &material);

// Empties Parts of Cutting.db in the application folder (creating Lists and Parts when
// missing) and fills it with the order's parts of one material marked for cutting, as that
// material of the cutting program's library. The parts are read first and written in one
// transaction; false, with a message, when the library has no material of that name, when a
// size or count is out of what a row of the cutting program holds (sizes 1 to
// cutting::kMaxCellSize, part count times item count up to cutting::kMaxRowCount; nothing
// is written then), or when a statement failed. With `keep`, the working database's lock is
// taken into it and stays held after the return (for a hand-over to the cutting program).
bool exportCuttingParts(const QString &customId, const QString &material, OwnerLock *keep = nullptr);

// Hands the materials to the cutting program one after the other: each program started
// takes its job from Cutting.db, so the parts of the next material are written only after
// the program started for the previous one has ended. Runs on after the dialog is gone.
// With several materials it first says, in a box over the choice dialog `over` (one box,
// closed by its OK or with the dialog), which follow and that each opens when the previous
// window closes.
void startCuttingQueue(const QString &customId, const QStringList &materials, QWidget *over = nullptr);
// That note (empty for one material).
QString cuttingQueueNote(const QStringList &materials);

} // namespace brv
