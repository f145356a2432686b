#pragma once
// Shared fixture of the engine tests: a company database with the engine's tables and helpers
// to write shifts, employees and day rows.
#include "common/TestDb.h"
#include "core/Sql.h"
#include "engine/SchemaEngine.h"
#include "engine/cParametrosMotor.h"

#include <QDate>
#include <QString>

namespace kvtest {

class EngineTest : public DbTest {
protected:
    void registerSchema() override;
    void TearDown() override;
    // Settings for the engine objects created after this call.
    void ajustes(const cParametrosMotor& p) { cParametrosMotor::fijar(p); }
    // A shift whose seven weekdays all carry the same "entry|exit|meal start|meal end" text.
    void turno(int clave, const QString& horario, int tolerancia = 0, const QString& extra = QString());
    void turnoDias(int clave, const QStringList& dias, int tolerancia = 0, const QString& extra = QString());
    void empleado(long ntrab, int turno, const QString& extra = QString());
    void exec(const QString& sql);
    long contar(const QString& sql);
};

} // namespace kvtest
