#include "editor/interior/interiorregistry.h"

#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/macroparameters.h"
#include "editor/core/protoregistry.h"
#include "editor/core/objectlayout.h"
#include "editor/interior/addprotodialog.h"
#include "editor/interior/editprotodialog.h"
#include "editor/interior/groupeditprotodialog.h"
#include "editor/interior/roomcommand.h"
#include "editor/interior/wallcommand.h"

namespace {

// The parameter windows report through a flag whether they were built (otherwise they have
// shown their warning): shown without waiting when built, deleted at once otherwise.
template <typename Make>
int showWhenBuilt(DialogCall &call, Make make)
{
    bool ok = false;
    QWidget *window = make(&ok);
    if (ok)
        window->show();
    else
        delete window;
    call.flag = ok;
    return ok ? 1 : 0;
}

} // namespace

void registerInteriorBuilders()
{
    // SetPar in a prototype macro finds the ParID of a parameter by its name.
    setProtoParameterLookup([](int protoId, const QString &parName) {
        const ProtoParameter *table = protoParameters(protoId);
        for (int i = 0; table && i < protoParameterCount(protoId); ++i)
            if (table[i].ParName == parName)
                return table[i].ParID;
        return 0;
    });
    builders::registerBuilder(QLatin1String(RoomBuilder), [](BuilderCall &call) {
        call.numbers.resize(4);
        int w = int(call.numbers[0]), h = int(call.numbers[1]), d = int(call.numbers[2]),
            l = int(call.numbers[3]);
        const QString log = RoomCommand().createRoom(call.root, w, h, d, l, call.noDialog);
        call.numbers = {double(w), double(h), double(d), double(l)};
        call.tag = RoomCommand().findRoom(call.root);
        return log;
    });
    // The hanging level of the document's room, for aligning hanging furniture with
    // standing furniture; none without a room.
    builders::registerDialog(QStringLiteral("RoomCommand::roomLevel"), [](DialogCall &call) {
        RoomCommand room;
        const int tag = room.findRoom(call.root);
        int level = 0;
        if (tag <= 0 || !room.roomLevel(objectLabel(call.root, tag), level))
            return 0;
        call.values = {double(level)};
        return 1;
    });
    // The sizes of the document's room (along x, in height, along y), for placing furniture
    // against its walls; none without a room.
    builders::registerDialog(QStringLiteral("RoomCommand::roomSizes"), [](DialogCall &call) {
        RoomCommand room;
        const int tag = room.findRoom(call.root);
        int width = 0, height = 0, depth = 0;
        if (tag <= 0 || !room.roomSizes(objectLabel(call.root, tag), width, height, depth))
            return 0;
        call.values = {double(width), double(height), double(depth)};
        return 1;
    });
    builders::registerBuilder(QStringLiteral("WallCommand::cutWallOpenings"), [](BuilderCall &call) {
        WallCommand().cutWallOpenings(call.root);
        return QString();
    });
    builders::registerBuilder(QStringLiteral("RoomCommand::activateWall"), [](BuilderCall &call) {
        call.done = setActiveWall(objectLabel(call.root, call.tag));
        return QString();
    });
    builders::registerDialog(QStringLiteral("EditProtoDialog"), [](DialogCall &call) {
        return showWhenBuilt(call, [&call](bool *ok) { return new EditProtoDialog(call.root, ok); });
    });
    // The new piece of the text command "addProto"; 1 when one was placed.
    builders::registerDialog(QStringLiteral("AddProtoDialog"), [](DialogCall &) {
        auto *dialog = new AddProtoDialog;
        return dialog->exec();
    });
    // The group parameters of every prototype piece of the active document.
    builders::registerDialog(QStringLiteral("GroupEditProtoDialog"), [](DialogCall &call) {
        return showWhenBuilt(call, [](bool *ok) { return new GroupEditProtoDialog(ok); });
    });
}
