/*
 * Prints the reports of the request window: the shift-code list, the supervisor list and a
 * relation that suggests a shift and rest days for each employee. The two lists print the rows
 * they are handed, while the relation reads the punches from the database and weighs them against
 * the shift catalogue. All three open with IniciaReporte, write fields at fixed columns, end a row
 * with SaltoLinea and close with TerminaReporte, so a column moved in the rows has to be moved in
 * the heading too.
 */
#include "attendance/correo/SolicitudCorreo.h"

#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "engine/cHorario.h"
#include "engine/cParametrosMotor.h"
#include "engine/tbCCtos.h"

namespace SolicitudCorreo {

// An empty list still opens and closes the report, which then has its heading and no rows.
void imprimirHorarios(sPrinter& p, const QList<HorarioCorreo>& lista)
{
    p.IniciaReporte();
    // Each heading over the column its field is written at (the key ends at column 16).
    p.AgregaEncabezadoEn(QString::fromUtf8("Código   |Clave    |Descripción                                       |Descanso                    "),
                         {1, 12, 22, 72});
    for (const HorarioCorreo& h : lista) {
        p.Imprime(h.codigo, 10, 1);
        p.ImprimeNumero(double(h.clave), 5, 0, false, false, 12);
        p.Imprime(h.descripcion, 50, 22);
        // The list holds the rest days as a mask and prints them as day names: "NNNNNSS" gives
        // Saturday and Sunday.
        p.Imprime(nombresDiasDescanso(h.descanso), 25, 53);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void imprimirSupervisores(sPrinter& p, const QList<SupervisorCorreo>& lista)
{
    p.IniciaReporte();
    // The key is right-aligned in columns 1 to 8: its heading ends where it does.
    p.AgregaEncabezadoEn(QStringLiteral("Clave   |Nombre                    |Correo                            "), {4, 10, 37});
    for (const SupervisorCorreo& s : lista) {
        p.ImprimeNumero(double(s.clave), 8, 0, false, false, 1);
        p.Imprime(s.nombre, 25, 10);
        p.Imprime(s.correo, 35, 37);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

} // namespace SolicitudCorreo

namespace SolicitudCorreo {

// Replays the stored days of each employee against the catalogue shifts and compares the averages.
// It only runs queries: the suggestion is printed and returned, and no shift is assigned. An
// employee for whom no shift qualifies is still listed, with shift 0.
QList<SugerenciaHorario> relacionHorarios(sPrinter& p, const QDate& desde)
{
    const kv::sql::Donde donde(QStringLiteral("UT_IMPORTARTURNOS"), QStringLiteral("nButton6_Click"));
    p.IniciaReporte();
    p.Titulo(QString::fromUtf8("Relación de horarios"));
    p.AgregaEncabezado(QStringLiteral("No.       |Nombre                            |Turno      |Descanso   "));
    cHorario horario;
    horario.Leer();
    tbCCtos cctos(&horario);
    const QString turnoPor = cParametrosMotor::actuales().TURNO_POR.trimmed().toUpper();

    QList<long> turnos;
    for (nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Clave FROM [CATALOGO TURNOS] ORDER BY Clave"), {}, donde); !rs.eof();
         rs.moveNext())
        turnos << long(rs.value(0).toLongLong());

    // The days of one employee are kept in memory because the loop over the shifts walks them once
    // per shift.
    struct Dia {
        QDate fecha;
        int e1 = 0, s1 = 0, e2 = 0, s2 = 0, ccto = 0, depto = 0;
    };
    QList<SugerenciaHorario> out;
    nRecordset emp = kv::sql::abrir(QStringLiteral("SELECT DISTINCT REG_EMPCVE, NNOM FROM [Registro Movimientos] INNER JOIN [CATALOGO EMPLEADOS] "
                                                   "ON REG_EMPCVE = NTRAB WHERE REG_FCH >= ? ORDER BY REG_EMPCVE"),
                                    {desde}, donde);
    for (; !emp.eof(); emp.moveNext()) {
        SugerenciaHorario s;
        s.empleado = long(emp.value(0).toLongLong());
        s.nombre = emp.value(1).toString().replace(QLatin1Char('/'), QLatin1Char(' '));
        QList<Dia> dias;
        bool sabado = false, domingo = false;
        for (nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_FCH, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, NCCTO, NDEP "
                                                           "FROM [Registro Movimientos] INNER JOIN [CATALOGO EMPLEADOS] ON REG_EMPCVE = NTRAB "
                                                           "WHERE REG_FCH >= ? AND REG_EMPCVE = ? ORDER BY REG_FCH"),
                                            {desde, qlonglong(s.empleado)}, donde);
             !rs.eof(); rs.moveNext()) {
            Dia d;
            d.fecha = rs.value(0).toDate();
            d.e1 = rs.value(1).toInt();
            d.s1 = rs.value(2).toInt();
            d.e2 = rs.value(3).toInt();
            d.s2 = rs.value(4).toInt();
            d.ccto = rs.value(5).toInt();
            d.depto = rs.value(6).toInt();
            const int wd = d.fecha.dayOfWeek();
            // One Saturday or Sunday with a first entry is enough to count that day as worked for
            // the whole period.
            if (d.e1 > 0 && wd == 6) sabado = true;
            if (d.e1 > 0 && wd == 7) domingo = true;
            dias << d;
        }
        bool hayMejorDif = false, hayMejorExtra = false;
        double mejorDif = 0, mejorExtra = 0;
        for (long turno : turnos) {
            int cuenta = 0;
            double sumaDif = 0, sumaExtra = 0;
            int anterior = 0;
            for (const Dia& d : dias) {
                // With "C" the shift comes from the cost centre and department, and a failed
                // lookup keeps the shift of the day before; with "E" it is the shift under trial.
                // With any other setting it stays 0, so the margin and overtime are 0 as well.
                int delDia = anterior;
                if (turnoPor == QLatin1String("C")) {
                    if (cctos.Buscar(d.ccto, d.depto)) delDia = cctos.IDTURNO;
                } else if (turnoPor == QLatin1String("E")) {
                    delDia = int(turno);
                }
                anterior = delDia;
                const int wd = d.fecha.dayOfWeek();
                double extra = 0, dif = 0;
                if (delDia > 0) {
                    extra = horario.CalculaHorasExtras(delDia, wd, d.e1, d.s1, d.e2, d.s2, false, d.fecha, 0, 0, nullptr, s.empleado, false);
                    bool hay = false;
                    const int programada = horario.ObtenerHorario(wd, delDia, 1, hay);
                    // Positive when the punch comes before the scheduled entry, negative when it
                    // comes after.
                    if (hay && d.e1 > 0) dif = (programada - cHorario::hhmmSeg(d.e1 / 10)) / 60.0;
                }
                // Days without an entry or a schedule count too and pull the average towards 0:
                // margins of 10 and none average 5.
                ++cuenta;
                sumaDif += dif;
                sumaExtra += extra;
            }
            if (cuenta == 0) continue;
            const double dif = RutinasAsistencia::FNredo2(sumaDif / cuenta), extra = RutinasAsistencia::FNredo2(sumaExtra / cuenta);
            // Only a margin above 0 competes, and "<=" lets a later shift win a tie. Averages of 8
            // with overtime 2 for shift 1 and 5 with overtime 1 for shift 2 leave shift 2.
            if (dif > 0 && (!hayMejorDif || dif <= mejorDif)) {
                hayMejorDif = true;
                mejorDif = dif;
                if (extra > 0 && (!hayMejorExtra || extra <= mejorExtra)) {
                    hayMejorExtra = true;
                    mejorExtra = extra;
                    s.turno = turno;
                }
            }
        }
        // Starts from a free weekend and removes the days worked; positions 5 and 6 are Saturday
        // and Sunday. Work on a Saturday alone gives "NNNNNNS". Monday to Friday stay "N" whatever
        // the punches say.
        s.descanso = QStringLiteral("NNNNNSS");
        if (sabado) s.descanso[5] = u'N';
        if (domingo) s.descanso[6] = u'N';
        p.Imprime(QString::number(s.empleado), 10, 1);
        p.Imprime(s.nombre, 35, 12);
        p.Imprime(QString::number(s.turno), 3, 47);
        p.Imprime(s.descanso, 10, 59);
        p.SaltoLinea();
        out << s;
    }
    p.TerminaReporte();
    return out;
}

} // namespace SolicitudCorreo
