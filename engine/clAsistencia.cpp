/*
 * Builds one employee's days from a recordset that holds many employees. Inicializar fixes the
 * period and loads its incidences once; each ProcesarEmpleado call then resets dias, marks the
 * payroll days from the movement string, reads the day rows and ends by deciding the absences. The
 * recordset only moves forward, so employees have to be asked for in ascending number.
 */
#include "engine/clAsistencia.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/tCacheEmpDescansos.h"

void clAsistencia::Inicializar(const QDate& ini, const QDate& fin)
{
    m_ini = ini;
    m_fin = fin;
    // Both ends count: the 1st to the 15th gives 15 days. A reversed period gives 0, and the day
    // loops then do nothing.
    m_n = int(std::max<qint64>(ini.daysTo(fin) + 1, 0));
    CargarIncidencias();
}

void clAsistencia::CargarIncidencias()
{
    m_incidencias.clear();
    const QString sql = QStringLiteral("SELECT INC_EMPCVE, INC_FECHA , INC_CONCVE, INC_HFIN, INC_HINICIO, TIPOMOV FROM "
                                       "[REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO MOVIMIENTOS] AS CM ON CM.CLAVE = "
                                       "RI.INC_CONCVE  WHERE  RI.INC_FECHA  BETWEEN ")
                        + Sql::sqlDate(m_ini) + QStringLiteral(" AND ") + Sql::sqlDate(m_fin)
                        + QStringLiteral(" AND RI.INC_CONCVE  > 0 ORDER BY RI.INC_EMPCVE, RI.INC_FECHA, RI.INC_REG");
    nRecordset rs = kv::sql::abrir(sql, {}, {QStringLiteral("clASISTENCIA"), QStringLiteral("CargarIncidencias")});
    if (!rs.ok()) return;
    for (; !rs.eof(); rs.moveNext())
        m_incidencias[long(rs.toLong(QStringLiteral("INC_EMPCVE")))].push_back(
            {rs.toDate(QStringLiteral("INC_FECHA")), int(rs.toLong(QStringLiteral("TIPOMOV")))});
}

// Writes into dias, which must already hold m_n days; ProcesarEmpleado sizes it first.
void clAsistencia::GET_MOVTOS(const QString& movtos)
{
    // Ten entries of 24 characters, each a letter followed by a six-character date. The padding
    // lets a short string be cut at fixed positions.
    const QString t = movtos.leftJustified(240, QLatin1Char(' '));
    if (t.trimmed().isEmpty()) return;
    int limite = m_n - 1;
    // Fills from a day up to limite. R, A and M put the days on the payroll and B takes them off;
    // another letter sets only the date.
    const auto llena = [&](int desde, QChar letra) {
        for (int i = std::max(desde, 0); i <= limite && i < m_n; ++i) {
            if (letra == QLatin1Char('R') || letra == QLatin1Char('A') || letra == QLatin1Char('M')) dias[size_t(i)].nomina = true;
            else if (letra == QLatin1Char('B')) dias[size_t(i)].nomina = false;
            dias[size_t(i)].fecha = m_ini.addDays(i);
        }
    };
    for (int n = 1; n <= 10; ++n) {
        const QChar letra = t[24 * n - 24];
        const QDate f = RutinasAsistencia::Str2Date6(t.mid(24 * n - 23, 6));
        const bool blanco = t.mid(24 * n - 24, 24).trimmed().isEmpty();
        // A movement after the period fills nothing. The limit it leaves lies past the last day,
        // which is why llena also checks m_n.
        if (!blanco && f > m_fin) {
            limite = int(m_ini.daysTo(f));
            continue;
        }
        // An entry that is blank, undated or earlier than the period applies from the first day,
        // so the walk ends here.
        if (blanco || !f.isValid() || Sql::isZeroDate(f) || f < m_ini) {
            llena(0, letra);
            return;
        }
        const int idx = int(m_ini.daysTo(f));
        llena(idx, letra);
        // The next entry fills up to and including this day. With B on the 10th followed by A on
        // the 3rd, B clears from the 10th on, then A sets the 3rd to the 10th, so the 10th stays
        // on the payroll.
        limite = idx;
    }
}

void clAsistencia::ProcesarEmpleado(nRecordset& rs, long e, bool morvane)
{
    dias.assign(size_t(m_n), Dia{});
    for (int i = 0; i < m_n; ++i) dias[size_t(i)].fecha = QDate();
    std::vector<bool> festivos;
    int nf = 0;
    RutinasAsistencia::LeerFestivos(festivos, m_ini, m_fin, nf);
    // Skip rows of lower employees.
    while (!rs.eof() && rs.toLong(QStringLiteral("NTRAB")) < e) rs.moveNext();
    const bool propia = !rs.eof() && rs.toLong(QStringLiteral("NTRAB")) == e;
    std::vector<bool> descansos;
    int cuenta = 0, programado = 0;
    bool flotante = false, variable = false;
    if (propia) {
        GET_MOVTOS(rs.text(QStringLiteral("NIMSS_MOVTOS")));
        tCacheEmpDescansos cache;
        cache.Leer(morvane ? m_fin : m_ini, e, true);
        std::vector<int> turnos;
        cache.Buscar(e, m_ini, m_fin, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                     int(rs.toLong(QStringLiteral("NDEP"))), descansos, &turnos, cuenta, flotante,
                     int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, programado);
    } else {
        descansos.assign(size_t(m_n), false);
    }
    const int flotantesSemana = flotante ? cuenta : 0;
    if (!rs.eof() && !propia) return; // a higher employee: only the movement pass
    bool conFilas = false;
    if (propia) {
        const int permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
        for (int i = 0; i < m_n && !rs.eof() && rs.toLong(QStringLiteral("NTRAB")) == e; ++i) {
            // An employee joined to no day row: conFilas stays false and his incidences are not
            // applied below.
            if (rs.isNull(QStringLiteral("REG_FCH"))) break;
            conFilas = true;
            const QDate d = m_ini.addDays(i);
            // Rows outside the period or out of order are passed over.
            while (!rs.eof() && rs.toLong(QStringLiteral("NTRAB")) == e && rs.toDate(QStringLiteral("REG_FCH")) < d) rs.moveNext();
            // A row later than d is kept for its own day: with rows for the 1st and 3rd, the 2nd
            // keeps its defaults.
            if (rs.eof() || rs.toLong(QStringLiteral("NTRAB")) != e || rs.toDate(QStringLiteral("REG_FCH")) != d) continue;
            Dia& x = dias[size_t(i)];
            const int c[4] = {int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
                              int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), int(rs.toLong(QStringLiteral("REG_SALIDA2")))};
            const bool rest = descansos[size_t(i)], fest = festivos[size_t(i)];
            if (c[0] + c[1] + c[2] + c[3] > 0) {
                for (int k = 0; k < 4; ++k) x.checadas[k] = c[k];
                x.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
                x.horasExtraAut = rs.toDouble(QStringLiteral("Reg_HEHoras"));
                x.horas = m_horario.getHorasXDia(x.turno, d.dayOfWeek(), -1, c[0], c[1], c[2], c[3]);
                // The lateness call takes the punches without their last digit, while the hours
                // call above gets them whole.
                const int m = m_horario.minutosTarde(x.turno, d.dayOfWeek(), c[0] / 10, c[1] / 10, c[2] / 10, c[3] / 10, permiso);
                if (m > 0) x.minutosTarde = m;
                // With punches, only hours above 0 cover the day; the justification marks are not
                // looked at.
                x.cubierto = x.horas > 0;
            } else {
                x.cubierto = rs.toLong(QStringLiteral("REG_ESVAC")) + rs.toLong(QStringLiteral("REG_ESPER"))
                                     + rs.toLong(QStringLiteral("REG_ESSAN")) + rs.toLong(QStringLiteral("REG_ESINC"))
                                 > 0
                             || rs.toLong(QStringLiteral("Reg_esPEsp")) > 0 || rest || fest;
            }
            x.descanso = rest;
            x.vacaciones = rs.toLong(QStringLiteral("REG_ESVAC")) == 1;
            x.marcaDescanso = rs.toLong(QStringLiteral("REG_DESCANSO")) == 1;
            x.festivo = rs.toLong(QStringLiteral("REG_ESFESTIVO")) == 1;
            rs.moveNext();
        }
        while (!rs.eof() && rs.toLong(QStringLiteral("NTRAB")) == e) rs.moveNext();
    }
    if (conFilas) {
        for (const Incidencia& inc : m_incidencias.value(e)) {
            const qint64 i = m_ini.daysTo(inc.fecha);
            // Applied after the rows, so an incidence of type 4 or 5 also covers a day whose
            // punches gave no hours.
            if (i >= 0 && i < m_n && (inc.tipo == 4 || inc.tipo == 5)) dias[size_t(i)].cubierto = true;
        }
    }
    // Weeks are blocks of seven counted from the first day of the period, whatever its weekday;
    // the last may be shorter.
    for (int b = 0; b < m_n; b += 7) {
        int usados = 0;
        for (int i = b; i < std::min(b + 7, m_n); ++i) {
            Dia& x = dias[size_t(i)];
            // Reads descansos and not x.descanso, which is set only on days that have a row.
            if (x.cubierto || descansos[size_t(i)]) continue;
            // Floating rest days excuse the first uncovered days of the block: with 2 of them and
            // days 2, 4 and 6 uncovered, only day 6 is an absence.
            if (flotantesSemana > 0 && usados < flotantesSemana) {
                ++usados;
                continue;
            }
            x.falta = true;
        }
    }
}
