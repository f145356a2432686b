#pragma once
// Text in the Windows-1252 code page, as the payroll product's files, the backup header and the
// tasks file hold it. A character the code page lacks is written as one "?".
#include <QByteArray>
#include <QString>

namespace kv {

QByteArray aWindows1252(const QString& texto);
QString deWindows1252(const QByteArray& bytes);

} // namespace kv
