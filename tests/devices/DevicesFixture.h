#pragma once
// Fixture of the clock tests: a company database with the engine's and the clocks' tables,
// simulated clocks, and helpers to write shifts, employees, clocks and settings.
#include "common/TestDb.h"
#include "devices/SimClock.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

class DevicesTest : public DbTest {
protected:
    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    void exec(const QString& sql);
    long contar(const QString& sql);
    void turno(int clave, const QString& horario);
    void empleado(long ntrab, int turno, const QString& extra = QString());
    void reloj(int clave, int tipo, const QString& desc, const QString& datos, const QString& sqlData = QString());
    // Rel_Datos of a network clock of kinds 5, 7 or 8.
    static QString datosRed(const QString& ip, bool borrar, const QString& extra = QString());
    void ajuste(const QString& clave, const QString& valor);
    QString archivo(const QString& name) const { return m_dir.filePath(name); }
    QString leerArchivo(const QString& path) const;
    QString logText() const;

    QTemporaryDir m_dir;
};

} // namespace kvtest
