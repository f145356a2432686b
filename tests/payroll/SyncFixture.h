#pragma once
// A company database with every table the payroll synchronisation writes.
#include "common/TestDb.h"

#include <QStringList>

namespace kvtest {

class SyncTest : public DbTest {
protected:
    void registerSchema() override;
    void exec(const QString& sql);
    QVariant valor(const QString& sql);
    long contar(const QString& tabla);
};

} // namespace kvtest
