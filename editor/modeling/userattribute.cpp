/*
 * Every check comes before the first write, so a refused call stores no name and no value, only a
 * message. The object is looked up among the given tags and must be a group before the position is
 * tested.
 */
#include "editor/modeling/userattribute.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

bool createUserAttribute(const TDF_Label &root, const QString &objectName,
                         const QVector<int> &tags, QString &message,
                         const QString &attributeName, const int &position,
                         const QVariant &value, const int &index)
{
    const TDF_Label object = findObjectInTags(root, tags, objectName);
    if (object.IsNull()) {
        // Both names go into one arg call, so a "%2" inside objectName stays as typed instead of
        // being taken for the second placeholder.
        message = QStringLiteral("Объект %1 не найден.\nНе смогли создать пользовательский атрибут %2.")
                      .arg(objectName, attributeName);
        return false;
    }
    if (!isGroupObject(object)) {
        message = QStringLiteral("Объект %1 не является группой.\nНе смогли создать пользовательский атрибут %2.")
                      .arg(objectName, attributeName);
        return false;
    }
    // A label of negative number ends the list of labels in the binary file: a document
    // holding one could never be read back from it.
    if (position < 0) {
        message = QStringLiteral("Позиция записи атрибута не может быть отрицательной: %3.\n"
                                 "Не смогли создать пользовательский атрибут %2 объекта %1.")
                      .arg(objectName, attributeName)
                      .arg(position);
        return false;
    }
    setTextAt(object, {ObjectPath::Attributes, position}, attributeName);
    // Only a QString variant stays text: "12" is kept as text, while the integer 12 becomes 12.0
    // and true becomes 1.0. A value that QVariant can't convert is stored as 0.0.
    if (value.type() == QVariant::String)
        setTextAt(object, {ObjectPath::Attributes, position, index}, value.toString());
    else
        setRealAt(object, {ObjectPath::Attributes, position, index}, value.toDouble());
    message = QStringLiteral("Для объекта %1 создан пользовательский атрибут %2.")
                  .arg(objectName, attributeName);
    return true;
}
