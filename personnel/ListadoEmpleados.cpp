/*
 * Prints the employee list in one of four bodies, which share the filter, the read and the group
 * breaks but have their own headings and columns. imprimir checks the selections, builds and runs
 * the statement, loads the caches the body needs and then walks the rows: it skips those that the
 * statement could not filter, closes and opens groups in department order, works out seniority and
 * rest days through the helper methods and prints the line. cuerpo tells which body an edition
 * uses. m_impresos starts at 0 in each run and counts the rows printed.
 */
#include "personnel/ListadoEmpleados.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCachePuestos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/ResolutorTurnos.h"

#include <QCoreApplication>
#include <QSet>

namespace kv::personnel {

namespace {

const QString kListadoModulo = QStringLiteral("REP_EMPLEADOS");
namespace RA = RutinasAsistencia;

// Brings a rest-day mask to exactly seven S or N. A short mask is filled with N, a long one is
// cut, and any character other than a capital S counts as N: "NS" becomes "NSNNNNN".
QString listadoSN(const QString& mascara)
{
    QString r = QStringLiteral("NNNNNNN");
    for (int i = 0; i < 7 && i < mascara.size(); ++i)
        if (mascara.at(i) == QLatin1Char('S')) r[i] = QLatin1Char('S');
    return r;
}

// The numeric value of the additional-data code at slot (1-based) of NDATOS_ADICIONALES.
int listadoAdicional(const QString& datos, int slot)
{
    // The text holds five codes of four characters each. Padding to 20 gives every slot from 1 to
    // 5 its full width even when the stored text is shorter: slot 2 of "00030012" is "0012", so
    // 12.
    const QString padded = datos.leftJustified(20, QLatin1Char(' '));
    return int(RA::dval(padded.mid((slot - 1) * 4, 4)));
}

// The counters and keys of the department order's group breaks.
struct ListadoGrupos {
    long cuentaDep = 0, cuentaCC = 0, cuentaNom = 0;
    long nom = 0, cc = 0, dep = 0;
    bool primero = true;
};

} // namespace

// The edition is tested first, so sinHuella has no effect in the two editions with a body of their
// own.
ListadoEmpleados::Cuerpo ListadoEmpleados::cuerpo(int edicion, bool sinHuella)
{
    if (edicion == Insta::kEdicionZeltamora) return Edicion751;
    if (edicion == Insta::kEdicion123) return Edicion123;
    return sinHuella ? SinHuella : Estandar;
}

QString ListadoEmpleados::CalculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, const QDate& hoy)
{
    QDate inicio = alta;
    // Seniority starts from the earlier of the two dates, with a zero date standing for none. Alta
    // 01/03/2015 with antiguedad 01/06/2010 starts in 2010; an antiguedad later than alta is
    // ignored.
    if (!Sql::isZeroDate(antiguedad) && (Sql::isZeroDate(alta) || antiguedad < alta)) inicio = antiguedad;
    // Without a start date the result is blank but still nine characters wide, like the normal one
    // (4 + 1 + 4), so the columns keep their places.
    if (Sql::isZeroDate(inicio)) return RA::PadR(QString(), 4) + QLatin1Char(' ') + RA::PadR(QString(), 4);
    // For an employee who has left, seniority stops at the leaving date instead of running on to
    // today.
    const QDate fin = Sql::isZeroDate(baja) ? hoy : baja;
    long anios = 0, dias = 0;
    int meses = 99; // the inclusive day count since the last anniversary
    RA::CalculaAntiguedad(inicio, fin, anios, dias, meses);
    return RA::PadR(QString::number(anios), 4) + QLatin1Char(' ') + RA::PadR(QString::number(dias), 4);
}

// Finds the rest days that apply to an employee. They are the employee's own unless turnoPor says
// that shifts come from the cost centre or the position and that entry is found. mascara goes in
// as the employee's mask and is overwritten when the catalogue's one applies, so a caller that
// still needs the original has to keep a copy.
QString ListadoEmpleados::RegresaDiaDesc(QString& mascara, int ccto, int depto, int puesto, const QString& turnoPor,
                                         tCacheCCostos& cctos, tCachePuestos& puestos)
{
    // Taken before mascara can be overwritten, since most exits return the employee's own days.
    const QString propio = listadoSN(mascara);
    const bool propioConDescanso = mascara.contains(QLatin1Char('S'));
    switch (kv::engine::origenTurno(turnoPor)) {
    case kv::engine::OrigenTurno::CentroCostos:
        if (!cctos.Buscar(ccto, depto)) return propio;
        // With the flag set, the employee's own mask wins as soon as it has a rest day. Own
        // "NNNNNNS" against a centre's "NNNNNSN" stays as it is; own "NNNNNNN" has no rest day and
        // takes the centre's. The position branch below works the same way.
        if (cctos.m_DESCANSOVARIABLE && propioConDescanso) return propio;
        mascara = cctos.m_ICDIADESC;
        return listadoSN(mascara);
    case kv::engine::OrigenTurno::Puesto:
        if (!puestos.Buscar(puesto)) return propio;
        if (puestos.m_PDESCVARIABLE && propioConDescanso) return propio;
        mascara = puestos.m_PDIADESC;
        return listadoSN(mascara);
    case kv::engine::OrigenTurno::Empleado:
    case kv::engine::OrigenTurno::Ninguno:
        break;
    }
    return propio;
}

// Gives the shift of the movement with the latest start date that names a single shift present in
// the catalogue, as number, dash and name. Movements that fail either test are passed over for the
// next older one, and an empty string comes back when none is left. It runs at least one query per
// call, which counts when it is called for each printed row.
QString ListadoEmpleados::getTurno(long empleado)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT Mov_Turnos FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_EMPCVE = ? ORDER BY MOV_FINI DESC"),
        {qlonglong(empleado)}, {kListadoModulo, QStringLiteral("getTurno")});
    for (; !rs.eof(); rs.moveNext()) {
        bool ok = false;
        const int turno = rs.text(QStringLiteral("Mov_Turnos")).trimmed().toInt(&ok);
        if (!ok) continue; // a list per weekday names no single shift
        nRecordset t = kv::sql::abrir(QStringLiteral("SELECT Nombre FROM [CATALOGO TURNOS] WHERE Clave = ?"), {turno},
                                      {kListadoModulo, QStringLiteral("getTurno")});
        if (t.eof()) continue;
        return RA::PadR(QString::number(turno), 2) + QLatin1Char('-') + t.text(QStringLiteral("Nombre"));
    }
    return QString();
}

// Loads the descriptions of the additional-data codes, keyed by type and code, so that a row can
// look them up without a query. Entries outside types 1 to 5 or codes 1 to 99 are left out.
QHash<QPair<int, int>, QString> ListadoEmpleados::CargarDadosAdic()
{
    QHash<QPair<int, int>, QString> nombres;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT CVETIPO, CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] ORDER BY CVETIPO, CVEID "), {},
        {kListadoModulo, QStringLiteral("CargarDadosAdic")});
    for (; !rs.eof(); rs.moveNext()) {
        const int tipo = int(rs.toLong(QStringLiteral("CVETIPO"))), id = int(rs.toLong(QStringLiteral("CVEID")));
        if (tipo < 1 || tipo > 5 || id < 1 || id > 99) continue;
        nombres.insert({tipo, id}, rs.text(QStringLiteral("DESCRIPCION")));
    }
    return nombres;
}

// Returns false for a refused selection or a failed statement, both before the printer is started,
// so no half-made report is left behind. A list without employees still prints its headings and
// returns true. The date texts in the options are replaced by their cleaned form, which is why o
// is not const.
bool ListadoEmpleados::imprimir(Opciones& o, Cuerpo c)
{
    m_impresos = 0;
    const bool edicion = c == Edicion751 || c == Edicion123;
    const tUsuarios& u = Usuario();
    kv::FiltroEmpleados::Derechos derechos = kv::FiltroEmpleados::Derechos::consulta();
    // Edition 123 lists by the user's cost centres and departments only.
    if (c == Edicion123) derechos.supervisor = u.AplicaPermisosEnGeneral ? u.PermisosSupevisores().trimmed() : QString();
    // The alias is empty because the statement reads the employee table under its own name.
    kv::FiltroEmpleados filtro(QString(), derechos);
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    // Only the standard body selects companies.
    if (!filtro.selecciones({{&o.nomina, "NNOMI", "Nómina"},
                             {&o.ccto, "NCCTO", "Centro de costo"},
                             {&o.depto, "NDEP", "Departamento"},
                             {&o.empleado, "NTRAB", "No. Empleado"},
                             {&o.clase, "NCL", "Clase laboral"},
                             {&o.puesto, "NPUESTO_NO", "Puesto o categoría"}})
        || (c == Estandar && !filtro.selecciones({{&o.empresa, "NEMP", "Empresa"}}))) {
        kv::MsgBox(filtro.error(), kv::vbExclamation, o.titulo);
        return false;
    }
    // Date selections carry only the engine's date literals into the statement.
    QString fechas;
    const struct {
        QString* texto;
        const char* columna;
        const char* caja;
    } cajasFecha[] = {{&o.fechaAlta, "NFECA", "Fecha de alta o reingreso"}, {&o.fechaBaja, "NEMPFECB", "Fecha de baja"}};
    for (const auto& k : cajasFecha) {
        QString cond;
        const QString limpio = Sql::Dt_ParseSql(cond, QString::fromLatin1(k.columna), *k.texto);
        // A date text that cannot be read comes back as a condition that is never true. Run as it
        // is, it would print an empty list with no hint of the cause, so it is caught here. The
        // box keeps what was typed, because the cleaned text is written back after this test.
        if (cond.contains(QStringLiteral("(1 = 0)"))) {
            kv::MsgBox(QStringLiteral("La selección de \"") + QString::fromUtf8(k.caja)
                           + QStringLiteral("\" solo admite fechas DDMMAA, comas y guiones (por ejemplo 010124,150124-310124)."),
                       kv::vbExclamation, o.titulo);
            return false;
        }
        *k.texto = limpio;
        if (!cond.isEmpty()) fechas += (fechas.isEmpty() ? QString() : QStringLiteral(" AND ")) + cond;
    }
    // Every body except the one for employees without fingerprint applies the additional-data
    // filters in the loop.
    const bool conAdicionales = c != SinHuella;
    // The two edition bodies ignore the grouping option and pass 0.
    const int agrupador = c == Estandar || c == SinHuella ? o.agrupador : 0;
    filtro.setAgrupador(agrupador, kv::FiltroEmpleados::GrupoNoExcluido);

    QString cond = filtro.condicion();
    // The date conditions carry their values as literals, without placeholders, so appending them
    // leaves the order of filtro.valores() intact.
    if (!fechas.isEmpty()) cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + fechas;
    // Both supervisors come from the same table, so it is joined twice under two aliases. The left
    // joins keep employees who have one supervisor or none.
    QString sql = c == Edicion751 ? QStringLiteral("SELECT [CATALOGO EMPLEADOS].*, USU1.NOMBRE as SUP1, USU2.NOMBRE AS SUP2 FROM [CATALOGO EMPLEADOS] "
                                                   "LEFT JOIN [USUARIOS DERECHOS] AS USU1 ON NSUP1 = USU1.USUARIO_ID "
                                                   "LEFT JOIN [USUARIOS DERECHOS] AS USU2 ON NSUP2 = USU2.USUARIO_ID ")
                                  : QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS]");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    // The department order by payroll first, as its groups nest: each payroll's total once.
    sql += o.orden == Alfabetico      ? QStringLiteral(" ORDER BY  NNOM,  NTRAB ")
           : o.orden == Departamental ? QStringLiteral(" ORDER BY  NNOMI, NCCTO, NDEP, NNOM, NTRAB ")
                                      : QStringLiteral(" ORDER BY  NTRAB ");

    const QString rutina = c == Estandar     ? QStringLiteral("Reporte")
                           : c == SinHuella  ? QStringLiteral("ReporteSinHuella")
                           : c == Edicion751 ? QStringLiteral("ReporteZeltamora")
                                             : QStringLiteral("ReporteZeltamora2021");
    const QString turnoPor = ConfigEmpresa().TURNO_POR;
    tCacheCCostos cctos;
    tCachePuestos puestos;
    TCacheNomina nominas;
    // The group headers name the cost centre, so its cache is always loaded.
    cctos.Leer();
    // The positions are needed in two cases: the body without fingerprint prints their
    // description, and RegresaDiaDesc looks them up when shifts come from the position. This
    // condition must stay in step with that method.
    if (c == SinHuella || kv::engine::origenTurno(turnoPor) == kv::engine::OrigenTurno::Puesto) puestos.Leer();
    if (c == SinHuella) nominas.Leer();

    // The employees with a stored fingerprint are read once into a set, so the loop needs a hash
    // lookup per row instead of a query.
    QSet<long> conHuella;
    if (c == SinHuella) {
        nRecordset h = kv::sql::abrir(QStringLiteral("Select distinct(tem_clave) from templet"), {}, {kListadoModulo, rutina});
        for (; !h.eof(); h.moveNext()) conHuella.insert(long(h.value(0).toLongLong()));
    }
    QHash<QPair<int, int>, QString> adicionales;
    int nivel1 = 0, nivel2 = 0;
    if (edicion) {
        adicionales = CargarDadosAdic();
        nivel1 = RA::GetCCDP_NIVELES(1);
        nivel2 = RA::GetCCDP_NIVELES(2);
    }

    nRecordset rs = kv::sql::abrir(sql, filtro.valores(), {kListadoModulo, rutina});
    if (!rs.ok()) return false;

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    if (edicion) p.ConfiguraPagina(-1, -1, 2);
    p.Empresa(Insta::CIANOM);
    p.Titulo(o.titulo);
    // The headings are fixed text that has to line up with the print positions of the same body in
    // the loop below; a column moved in one place must be moved in the other.
    switch (c) {
    case Estandar:
        p.AgregaEncabezado(QStringLiteral("       D e s c r i p c i ó n                                            Fecha       Antig.                 Descansa  Número"));
        p.AgregaEncabezado(QStringLiteral("CC Dp  Empleado  N o m b r e                                    Nomi    U. Reing.   Años Días  C.lab Turno  LMMJVSD  Tarjeta"));
        p.AgregaEncabezado(QStringLiteral("-- --  --------  ---------------------------------------------  ----   ---------    ---- ----  ----- -----  ------- --------"));
        break;
    case SinHuella:
        p.AgregaEncabezado(QStringLiteral("  |   |D e s c r i p c i ó n     |                         |      |            |Antig.|   |      |Descansa  "));
        p.AgregaEncabezado(QStringLiteral("CC|Dp |Empleado |N o m b r e                               |Nomi  |Sucursal    |Años Días |Turno |LMMJVSD |Puesto|Descripción"));
        p.AgregaEncabezado(QStringLiteral("-- --  --------  -----------------------------------------  ----   ---------    ---- ----  -----  -------    ---- ------------------------ "));
        break;
    case Edicion751:
        p.AgregaEncabezado(QStringLiteral("       D e s c r i p c i ó n                               Fecha   Antig.                            Descansa                            "));
        p.AgregaEncabezado(QStringLiteral("CC |Dp  |CL| Empleado|N o m b r e                    |Nomi|Alta  |Años Días |Turno               |V.|LMMJVSD|Supervisor 1    |Supervisor 2     "));
        p.AgregaEncabezado(QStringLiteral("--- ---  -- --------- ------------------------------  ---- ------ ---- ----  -------------------- -- ------- ---------------- ---------------- "));
        break;
    case Edicion123:
        p.AgregaEncabezado(QStringLiteral("       D e s c r i p c i ó n                               Fecha   Antig.                            Descansa Registro        Tipo"));
        p.AgregaEncabezado(QStringLiteral("CC |Dp  |CL| Empleado|N o m b r e                    |Nomi|Alta  |Años Días |Turno               |V.|LMMJVSD|Asistencia      |Asistencia"));
        p.AgregaEncabezado(QStringLiteral("--- ---  -- --------- ------------------------------  ---- ------ ---- ----  -------------------- -- ------- ---------------- -----------------"));
        break;
    }

    ListadoGrupos g;
    const auto subtotal = [&p](const QString& texto) {
        p.Imprime(texto, 30, 30);
        p.SaltoLinea(1);
    };
    // The subtotals print the keys and counters held in g, that is, those of the group being
    // closed. They must therefore run before g takes over the new row's keys and before the
    // counters are cleared.
    const auto subDep = [&] {
        p.SaltoLinea();
        subtotal(QStringLiteral("Total Departamento ") + QString::number(g.dep) + QStringLiteral(": ") + QString::number(g.cuentaDep));
    };
    const auto subCC = [&] {
        subtotal(QStringLiteral("Total Centro de costo ") + QString::number(g.cc) + QStringLiteral(": ") + QString::number(g.cuentaCC));
    };
    const auto subNom = [&] {
        subtotal(QStringLiteral("Total Nómina ") + QString::number(g.nom) + QStringLiteral(": ") + QString::number(g.cuentaNom));
    };

    for (; !rs.eof(); rs.moveNext()) {
        if (edicion) {
            // Lets the window handle a click on cancel while the loop is running. Leaving the loop
            // here still prints the totals of the rows so far and finishes the report.
            QCoreApplication::processEvents();
            if (p.Cancelado()) break;
        }
        const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        // The codes are packed into one text column, so they are compared here and not in the
        // statement. A filter of 0 or less is off. Rows are skipped before the group breaks, so
        // totals count printed employees only and a group with no printed rows gets no header.
        if (conAdicionales) {
            const QString datos = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
            if (o.adicional1 > 0 && listadoAdicional(datos, 1) != o.adicional1) continue;
            if (o.adicional2 > 0 && listadoAdicional(datos, 2) != o.adicional2) continue;
        }
        if (c == SinHuella) {
            if (o.ignorarNoValidan && rs.toBool(QStringLiteral("NNOVALIDAR"))) continue;
            if (conHuella.contains(ntrab)) continue;
        }
        const long nom = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));

        // Breaks nest as payroll, cost centre, department, and rely on the statement's sort order.
        // cuentaDep counts rows since the last break and is added to cuentaCC, then to cuentaNom,
        // as groups close. With 3 employees in department 10 and 2 in department 20 of one cost
        // centre, the first break prints 3 and carries it up; when the cost centre ends, cuentaCC
        // becomes 5, the totals 2 and 5 are printed and cuentaNom receives the 5.
        if (o.orden == Departamental) {
            bool abrir = false;
            if (g.primero || nom != g.nom) {
                g.cuentaCC += g.cuentaDep;
                g.cuentaNom += g.cuentaCC;
                // On the first row all counters are 0, so there is no group to close and no total
                // is printed.
                if (g.cuentaNom > 0) {
                    if (g.cuentaDep > 0) subDep();
                    if (g.cuentaCC > 0) subCC();
                    subNom();
                    abrir = true;
                }
                g.cuentaDep = g.cuentaCC = g.cuentaNom = 0;
                g.nom = nom;
                g.cc = cc;
            } else if (cc != g.cc) {
                g.cuentaCC += g.cuentaDep;
                if (g.cuentaCC >= 1) {
                    if (g.cuentaDep > 0) subDep();
                    subCC();
                    abrir = true;
                }
                g.cc = cc;
                g.cuentaNom += g.cuentaCC;
                // Clearing cuentaDep here also keeps the department test below from printing or
                // adding the same employees a second time.
                g.cuentaCC = g.cuentaDep = 0;
            }
            if (dep != g.dep) {
                if (g.cuentaDep > 0) subDep();
                // Set even when no total was printed, which is how the first department gets its
                // header.
                abrir = true;
                g.dep = dep;
                g.cuentaCC += g.cuentaDep;
                g.cuentaDep = 0;
            }
            g.primero = false;
            if (abrir) {
                // Moves the header to a new page when fewer than 6 lines are left, so that it does
                // not end up at the bottom without employees under it.
                if (p.LineasRestantes() < 6) p.NuevaPagina();
                p.SaltoLinea();
                p.Estilo(11);
                p.Imprime(QString::number(cc), 2, 1);
                p.Imprime(QString::number(dep), 2, 4);
                // Buscar leaves the entry it found in the cache's fields, so the name is read
                // right after it; an unknown pair prints a blank name.
                p.Imprime(cctos.Buscar(cc, dep) ? cctos.m_sNomCompleto : QString(), 37, 13);
                p.SaltoLinea();
                p.Estilo(12);
                p.SaltoLinea();
            }
        }

        const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        // Seniority is reckoned from NEMPFECA and NFECANT, while the date column prints NFECA, so
        // the two need not agree on a line.
        const QString antig = CalculaAntiguedad(rs.toDate(QStringLiteral("NEMPFECA")), rs.toDate(QStringLiteral("NFECANT")),
                                                rs.toDate(QStringLiteral("NEMPFECB")));
        // A copy for this row, as RegresaDiaDesc may overwrite it; just the returned mask is
        // printed.
        QString mascara = rs.text(QStringLiteral("NDIASDESC"));
        const QString descansa = RegresaDiaDesc(mascara, int(cc), int(dep), int(rs.toLong(QStringLiteral("NPUESTO_NO"))), turnoPor,
                                                cctos, puestos);
        // The option chooses between the two shift columns of the employee. The edition bodies do
        // not print this value; they take the shift from getTurno.
        const double turno = double(rs.toLong(o.turnoNomina ? QStringLiteral("NTURNONOMI") : QStringLiteral("NTURNO")));
        switch (c) {
        case Estandar:
            p.Imprime(QString::number(cc), 2, 1);
            p.Imprime(QString::number(dep), 2, 4);
            p.ImprimeNumero(double(ntrab), 8, 0, false, false, 8);
            p.Imprime(nombre, 45, 18);
            p.Imprime(QString::number(nom), 4, 65);
            p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("NFECA")), 0), 10, 72);
            p.Imprime(antig, 9, 85);
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("NCL"))), 5, 0, false, false, 96);
            p.ImprimeNumero(turno, 5, 0, false, false, 102);
            p.Imprime(descansa, 7, 109);
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("NNTAR"))), 8, 0, false, false, 117);
            break;
        case SinHuella: {
            p.Imprime(QString::number(cc), 2, 1);
            p.Imprime(QString::number(dep), 2, 4);
            p.ImprimeNumero(double(ntrab), 8, 0, false, false, 8);
            p.Imprime(nombre, 41, 18);
            p.Imprime(QString::number(nom), 4, 61);
            QString sucursal = nominas.Buscar(nom) ? nominas.INONOM : QString();
            // The payroll's name serves as the branch name once the pay period is taken out:
            // "NORTE SEMANAL" prints as "NORTE". Only these capital spellings are removed.
            sucursal.remove(QStringLiteral("QUINCENAL")).remove(QStringLiteral("SEMANAL"));
            p.Imprime(sucursal, 13, 67);
            p.Imprime(antig, 9, 81);
            p.ImprimeNumero(turno, 5, 0, false, false, 92);
            p.Imprime(descansa, 7, 99);
            const long puesto = long(rs.toLong(QStringLiteral("NPUESTO_NO")));
            p.Imprime(QString::number(puesto), 8, 0, 1);
            if (puestos.Buscar(puesto)) p.Imprime(puestos.m_ISHDESC, 25);
            break;
        }
        case Edicion751:
        case Edicion123: {
            // The configured level gives the number of digits, and 0 or less falls back to two:
            // with a level of 3, cost centre 7 prints as 007.
            p.Imprime(RA::PadCero(qlonglong(cc), nivel1 > 0 ? nivel1 : 2), 3, 1);
            p.Imprime(RA::PadCero(qlonglong(dep), nivel2 > 0 ? nivel2 : 2), 3, 4);
            p.Imprime(rs.text(QStringLiteral("NDISP1")), 2, 10);
            p.ImprimeNumero(double(ntrab), 8, 0, false, false, 14);
            p.Imprime(nombre, 30, 23);
            p.Imprime(QString::number(nom), 4, 55);
            p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("NFECA")), 7), 6, 60);
            p.Imprime(antig, 9, 65);
            // An employee with all three shifts filled is on rotation and prints "Rol", which also
            // saves the queries of getTurno.
            if (rs.toLong(QStringLiteral("NTURNO")) > 0 && rs.toLong(QStringLiteral("NTURNO2")) > 0 && rs.toLong(QStringLiteral("NTURNO3")) > 0)
                p.Imprime(QStringLiteral("Rol"), 5, 86);
            else
                p.Imprime(getTurno(ntrab), 20, 78);
            p.Imprime(rs.toBool(QStringLiteral("NVIGENTE")) ? QStringLiteral("Si") : QStringLiteral("No"), 2, 99);
            p.Imprime(descansa, 7, 102);
            if (c == Edicion751) {
                // SUP1 and SUP2 exist only in the statement with the two joins, so the other
                // edition must not read them.
                p.Imprime(rs.text(QStringLiteral("SUP1")), 15, 110);
                p.Imprime(rs.text(QStringLiteral("SUP2")), 15, 123);
            } else {
                const QString datos = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
                QString a1, a2;
                // Five codes of four characters make 20. The text is trimmed first, so one with
                // blanks at either end counts as short too, and both columns then ask for the data
                // to be checked.
                if (datos.trimmed().size() < 20) {
                    a1 = QStringLiteral("ERROR REVISAR ");
                    a2 = QStringLiteral("ERROR REVISAR");
                } else {
                    const int k1 = listadoAdicional(datos, 1), k2 = listadoAdicional(datos, 2);
                    // A code below 1 means nothing was chosen. A code without a catalogue entry
                    // prints blank, and the first part of the key is the data type, equal to the
                    // slot.
                    a1 = k1 < 1 ? QStringLiteral("Sin selección") : adicionales.value({1, k1});
                    a2 = k2 < 1 ? QStringLiteral("Sin Selección") : adicionales.value({2, k2});
                }
                p.Imprime(a1, 15, 110);
                p.Imprime(a2, 15, 123);
            }
            break;
        }
        }
        p.SaltoLinea();
        ++m_impresos;
        // Counted after the row is printed, so the breaks at the top of the loop see only the rows
        // of the group that is ending. It runs in every sort order but is used in the department
        // order alone.
        ++g.cuentaDep;
    }

    // The loop closes a group when the next one begins, so the last department, cost centre and
    // payroll are closed here. When no row was printed there are no totals.
    if (m_impresos > 0) {
        p.SaltoLinea();
        if (o.orden == Departamental) {
            if (g.cuentaDep > 0) {
                p.Imprime(QStringLiteral("Total departamento ") + QString::number(g.dep) + QLatin1Char(':'), 25, 30);
                p.ImprimeNumero(double(g.cuentaDep), 4);
                p.SaltoLinea();
            }
            // The department's count is added after its own total is printed. With earlier
            // departments holding 3 in cuentaCC and 2 in the last one, the cost centre prints 5,
            // which then goes up to the payroll.
            g.cuentaCC += g.cuentaDep;
            p.Imprime(QStringLiteral("Total Centro de costo ") + QString::number(g.cc) + QLatin1Char(':'), 25, 30);
            p.ImprimeNumero(double(g.cuentaCC), 4);
            p.SaltoLinea(1);
            g.cuentaNom += g.cuentaCC;
            p.Imprime(QStringLiteral("Total Nómina ") + QString::number(g.nom) + QLatin1Char(':'), 25, 30);
            p.Imprime(QString::number(g.cuentaNom), 4);
            p.SaltoLinea(1);
        } else {
            p.Imprime(QStringLiteral("Empleados :") + QString::number(m_impresos), 15, 18);
            p.SaltoLinea();
        }
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::personnel
