/*
 * Builds the overtime tests on the hour-bank fixture: setup writes the users, fixes the engine
 * settings and signs in user 1, and the helpers then add shifts, day rows and the current period
 * through the same connection. The period dates are kept in the fixture, so each later sign-in
 * puts them back over what the user's row holds. Teardown closes the session and drops the
 * settings before the base class takes the database down.
 */
#include "HorasExtrasFixture.h"

#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"

namespace kvtest {

void HorasExtrasTest::SetUp()
{
    HorasTest::SetUp();
    // A skip in the base setup only returns from that function, so it has to be tested again here
    // before the connection is used.
    if (IsSkipped()) return;
    usuariosConDerechos(cnn());
    par.HEXT_CFG = QStringLiteral("S");
    cParametrosMotor::fijar(par);
    entrar(1);
}

void HorasExtrasTest::TearDown()
{
    if (!IsSkipped()) Usuario().USUARIO_CLOSE();
    cParametrosMotor::olvidar();
    HorasTest::TearDown();
}

void HorasExtrasTest::turno(int clave, const QString& horario)
{
    // Clave 2 gives "2,'T2',0", then the same quoted schedule seven times, one for each day column
    // from Lunes to Domingo.
    QString vals = QString::number(clave) + QStringLiteral(",'T") + QString::number(clave) + QStringLiteral("',0");
    for (int i = 0; i < 7; ++i) vals += QStringLiteral(",'") + horario + QLatin1Char('\'');
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                        "VALUES (")
         + vals + QLatin1Char(')'));
}

void HorasExtrasTest::dia(long emp, const QDate& f, int turno, int ent, int sal, double horas, int motivo)
{
    // Punches are stored as HHMM times ten plus 1, so 800 becomes 8001; 0 stays 0, meaning no
    // punch. The second pair is left at 0.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, "
                                           "REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_HEHORAS, Reg_HEMotivo) VALUES (?,?,?,?,0,0,?,?,?)"),
                            {f, qlonglong(emp), turno, ent ? ent * 10 + 1 : 0, sal ? sal * 10 + 1 : 0, horas, motivo}),
              0)
        << cnn().lastError().description.toStdString();
}

void HorasExtrasTest::entrar(int usuario, const QString& permisos)
{
    // A null text keeps the stored rights, while an empty but non-null one clears them. The update
    // comes before the sign-in so that the new session opens on it.
    if (!permisos.isNull())
        exec(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET PERMISOS = '%1' WHERE USUARIO_ID = %2").arg(permisos).arg(usuario));
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(usuario));
    // The session's current period as the test set it, not as the user's row stores it.
    if (m_periodoIni.isValid()) periodo(m_periodoIni, m_periodoFin);
}

void HorasExtrasTest::periodo(const QDate& ini, const QDate& fin)
{
    m_periodoIni = ini;
    m_periodoFin = fin;
    exec(QStringLiteral("DELETE FROM [CATALOGO PERIODOS]"));
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) "
                                           "VALUES (1, 5, 'Semana 5', 1, ?, ?)"),
                            {ini, fin}),
              0);
    // Types 1 to 5 are zeroed first, so only payroll type 1 has a current period.
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
    Usuario().SET_IPNO(1, 5);
}

double HorasExtrasTest::horas(long emp, const QDate& f)
{
    const QVariant v = cnn().scalar(QStringLiteral("SELECT REG_HEHORAS FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                    {qlonglong(emp), f});
    // A missing day gives -1, which a test can tell from a day with 0 authorised hours.
    return v.isValid() ? v.toDouble() : -1;
}

long HorasExtrasTest::bitacoras(int tipo)
{
    return long(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = ?"), {tipo}).toLongLong());
}

} // namespace kvtest
