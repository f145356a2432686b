#pragma once
// Shared fixture of the overtime-authorisation tests: the engine's tables, the users with rights
// signed in as needed, shifts, employees and day rows the real engine evaluates.
#include "HorasFixture.h"

#include "engine/cParametrosMotor.h"

#include <QDate>
#include <QString>

namespace kvtest {

class HorasExtrasTest : public HorasTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A shift with the same schedule every day ("800|1700|0|0").
    void turno(int clave, const QString& horario = QStringLiteral("800|1700|0|0"));
    // A day row with punches as HHMM (0 = none), authorised hours and reason.
    void dia(long emp, const QDate& f, int turno, int ent, int sal, double horas = 0, int motivo = 0);
    // Signs in a user of usuariosConDerechos; permisos replaces the user's rights text first.
    void entrar(int usuario, const QString& permisos = QString());
    // The current period of payroll type 1 from ini to fin, kept for every user signed in after.
    void periodo(const QDate& ini, const QDate& fin);
    double horas(long emp, const QDate& f);
    long bitacoras(int tipo);
    cParametrosMotor par;

private:
    QDate m_periodoIni, m_periodoFin;
};

} // namespace kvtest
