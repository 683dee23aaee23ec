#include "editor/interior/interiorregistry.h"

#include "editor/core/builderregistry.h"
#include "editor/core/objectlayout.h"
#include "editor/interior/roomcommand.h"
#include "editor/interior/wallcommand.h"

void registerInteriorBuilders()
{
    builders::registerBuilder(QStringLiteral("RoomCommand::createRoom"), [](BuilderCall &call) {
        call.numbers.resize(4);
        int w = int(call.numbers[0]), h = int(call.numbers[1]), d = int(call.numbers[2]),
            l = int(call.numbers[3]);
        const QString log = RoomCommand().createRoom(call.root, w, h, d, l, call.noDialog);
        call.numbers = {double(w), double(h), double(d), double(l)};
        call.tag = RoomCommand().findRoom(call.root);
        return log;
    });
    builders::registerBuilder(QStringLiteral("WallCommand::cutWallOpenings"), [](BuilderCall &call) {
        WallCommand().cutWallOpenings(call.root);
        return QString();
    });
    builders::registerBuilder(QStringLiteral("RoomCommand::activateWall"), [](BuilderCall &call) {
        call.done = setActiveWall(objectLabel(call.root, call.tag));
        return QString();
    });
}
