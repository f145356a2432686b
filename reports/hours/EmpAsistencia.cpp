#include "reports/hours/EmpAsistencia.h"

#include "core/DataFolder.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "engine/cHorario.h"
#include "reports/frame/RutinasHoras.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QTime>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kEaModulo = QStringLiteral("REP_EMPASISTENCIA");
const QString kEaClave = QStringLiteral("REP_EMPASIS");
constexpr int kEaMaxDias = 30; // last date = first date + 30 at most
constexpr int kEaComedor = 2;  // Aud_TipoMov of a canteen punch

QString ea_nombre(const QString& n)
{
    QString r = n;
    return r.replace(QLatin1Char('/'), QLatin1Char(' '));
}

// One day's logged punches of a person: its attendance punches in time order and whether it has a
// canteen punch.
struct EaDia {
    QDate fecha;
    QList<QTime> horas;
    bool comedor = false;
};

// The day's punches in time order in the day slots: the first is the entry, the last (of two or
// more) the last exit, the second and third of three or more the meal exit and return.
ChecadasDia ea_slots(const QList<QTime>& h)
{
    const auto cod = [](const QTime& t) { return (t.hour() * 100 + t.minute()) * 10 + 1; };
    int s[4] = {0, 0, 0, 0};
    const int n = int(h.size());
    if (n >= 1) s[0] = cod(h.first());
    if (n >= 2) s[3] = cod(h.last());
    if (n >= 3) s[1] = cod(h[1]);
    if (n >= 4) s[2] = cod(h[2]);
    return ChecadasDia::desdeRegistro(s[0], s[1], s[2], s[3], 0);
}

quint64 ea_llave(qint64 emp, const QDate& d) { return (quint64(emp) << 32) ^ quint64(d.toJulianDay()); }

} // namespace

// The selection of a run: the statement, its values and the period as read.
struct EmpAsistencia::Consulta {
    nRecordset rs;
    QDate desde, hasta;
};

CajasReporte EmpAsistencia::cajas()
{
    return {{layoutM::Empleado, Rol::Intervalo, "No. de empleado:", "EmpCve"},
            {layoutM::Titulo, Rol::Titulo, ""},
            {layoutM::Desde, Rol::Desde, "del"},
            {layoutM::Hasta, Rol::Hasta, "al"}};
}

EmpAsistencia::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Movimientos de empleados que no están en Paylorn");
    sel.estatus = SeleccionReporte::Todos;
}

int EmpAsistencia::ordenGuardado()
{
    const int n = RA::RegisterGet(kEaClave).trimmed().toInt();
    return n >= Numerico && n <= Fecha ? n : Numerico;
}

QString EmpAsistencia::archivoLogo() { return kv::dataFile(QStringLiteral("Brastolin.jpg")); }

EmpAsistencia::EmpAsistencia() : m_p(kv::printer()) {}
EmpAsistencia::EmpAsistencia(sPrinter& impresora) : m_p(impresora) {}

bool EmpAsistencia::imprimir(Opciones& o) { return Insta::swEmpresa == Insta::kEdicion31 ? Reporte2(o) : Reporte(o); }

QString EmpAsistencia::sentencia(bool hoja, const QString& cond, bool conEmpleados, int orden)
{
    QString sql = QStringLiteral("SELECT EM.EmpCve, EM.EmpNombre, EM.EmpActivo, ");
    if (hoja) sql += QStringLiteral("EM.FIRD, EM.FIRI, ");
    sql += QStringLiteral("RM.Aud_EmpCve, RM.Aud_Fecha, RM.Aud_Valido, RM.Aud_TipoMov FROM [Catalogo Empleados Asistencia] AS EM "
                          "LEFT JOIN (SELECT Aud_EmpCve, Aud_Fecha, Aud_Valido, Aud_TipoMov FROM [MOVIMIENTOS AUDITORIA] "
                          "WHERE Aud_Fecha BETWEEN ? AND ?) AS RM ON RM.Aud_EmpCve = EM.EmpCve");
    if (conEmpleados) sql += QStringLiteral(" LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = EM.EmpCve");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    switch (orden) {
    case Alfabetico: return sql + QStringLiteral(" ORDER BY EM.EmpNombre, EM.EmpCve, RM.Aud_Fecha");
    case Fecha: return sql + QStringLiteral(" ORDER BY RM.Aud_Fecha, EM.EmpCve");
    default: return sql + QStringLiteral(" ORDER BY EM.EmpCve, RM.Aud_Fecha");
    }
}

bool EmpAsistencia::abrir(Opciones& o, bool hoja, Consulta& c)
{
    SeleccionReporte& s = o.sel;
    const QString titulo = s.titulo.trimmed().isEmpty() ? QStringLiteral("Movimientos de empleados que no están en Paylorn") : s.titulo;
    if (!s.periodoCorrecto(titulo)) return false;
    c.desde = s.desde;
    c.hasta = s.hasta;
    if (c.desde.daysTo(c.hasta) > kEaMaxDias) {
        kv::MsgBox(QStringLiteral("No se pueden mostrar más de 30 días en el reporte. Elija."), kv::vbExclamation, titulo);
        c.hasta = c.desde.addDays(kEaMaxDias);
    }
    // The numbers select on the attendance-only catalogue; no right of the employee file is about them.
    kv::FiltroEmpleados numeros(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos());
    if (!filtrar(numeros, {{QStringLiteral("EmpCve"), &s.texto(layoutM::Empleado), QStringLiteral("No. de empleado:")}}, titulo)) return false;
    // The user's rights through the one filter, on the employee file under the same number: these
    // people are on no payroll and under no supervisor or cost centre, so a user whose rights
    // narrow his employees sees none of them.
    const kv::FiltroEmpleados derechos(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    const QString condDerechos = derechos.condicion();

    QVariantList valores{Sql::fechaParam(QDateTime(c.desde, QTime(0, 0, 0))), Sql::fechaParam(QDateTime(c.hasta, QTime(23, 59, 59)))};
    QStringList cond;
    if (!numeros.condicion().isEmpty()) {
        cond << numeros.condicion();
        valores << numeros.valores();
    }
    if (!condDerechos.isEmpty()) {
        cond << condDerechos;
        valores << derechos.valores();
    }
    const QString sql = sentencia(hoja, cond.join(QStringLiteral(" AND ")), !condDerechos.isEmpty(), s.orden);
    c.rs = kv::sql::abrir(sql, valores, {kEaModulo, hoja ? QStringLiteral("Reporte2") : QStringLiteral("Reporte")});
    return c.rs.ok();
}

// A run of the punch listing: the person printed last, the canteen counts and, in "Sólo errores",
// which days of which person hold an error.
struct EmpAsistencia::Listado {
    EmpAsistencia& r;
    sPrinter& p;
    const Opciones& o;
    const Consulta& c;
    const bool edicion20 = Insta::swEmpresa == Insta::kEdicion20;
    QHash<quint64, bool> diaConError;
    long impreso = 0; // the person printed last
    int consumos = 0, consumosTotal = 0;

    Listado(EmpAsistencia& reporte, const Opciones& opciones, const Consulta& consulta)
        : r(reporte), p(reporte.m_p), o(opciones), c(consulta)
    {
    }
    bool leeErrores();
    void encabezado();
    bool fila(const nRecordset& rs);
    void persona(const nRecordset& rs, long emp);
    void checada(const nRecordset& rs, const QDateTime& t);
    void totalConsumos();
    void termina();
};

bool EmpAsistencia::Reporte(Opciones& o)
{
    m_renglones = m_errores = m_hojas = 0;
    Consulta c;
    if (!abrir(o, false, c)) return false;
    Listado l(*this, o, c);
    if (o.soloErrores && !l.leeErrores()) return false;
    l.encabezado();
    for (nRecordset& rs = c.rs; !rs.eof(); rs.moveNext())
        if (!l.fila(rs)) break;
    c.rs = nRecordset(); // a cancelled walk stops mid-read: its statement ends before the order is saved
    l.termina();
    return true;
}

// Only errors: each person's day is tested on that day's own punches.
bool EmpAsistencia::Listado::leeErrores()
{
    QHash<quint64, EaDia> dias;
    nRecordset a = kv::sql::abrir(
        QStringLiteral("SELECT Aud_EmpCve, Aud_Fecha, Aud_TipoMov FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_Fecha BETWEEN ? AND ? "
                       "AND Aud_EmpCve IN (SELECT EmpCve FROM [Catalogo Empleados Asistencia]) ORDER BY Aud_EmpCve, Aud_Fecha"),
        {Sql::fechaParam(QDateTime(c.desde, QTime(0, 0, 0))), Sql::fechaParam(QDateTime(c.hasta, QTime(23, 59, 59)))},
        {kEaModulo, QStringLiteral("Reporte")});
    if (!a.ok()) return false;
    for (; !a.eof(); a.moveNext()) {
        const QDateTime t = a.toDateTime(QStringLiteral("Aud_Fecha"));
        EaDia& d = dias[ea_llave(a.toLong(QStringLiteral("Aud_EmpCve")), t.date())];
        d.fecha = t.date();
        const int tipo = int(a.toLong(QStringLiteral("Aud_TipoMov")));
        if (tipo == kEaComedor) d.comedor = true;
        else if (tipo == 1) d.horas << t.time();
    }
    // Without a shift no meal punch is due.
    cHorario sinTurno;
    for (auto it = dias.cbegin(); it != dias.cend(); ++it)
        diaConError.insert(it.key(), esError(sinTurno, 0, it->fecha, it->comedor, ea_slots(it->horas), false));
    return true;
}

void EmpAsistencia::Listado::encabezado()
{
    p.setCancelado(false);
    p.IniciaReporte();
    p.Titulo(o.sel.titulo);
    p.FechaEncabezado(QStringLiteral("del ") + RA::Date2Str(c.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(c.hasta, 12));
    p.AnchosColumnas(QStringLiteral("11,4,4,9,20,12,8,7,7,7,8,8,8,8,3,3,3,4,4,4,3"));
    // Each heading over the values the lines write at their columns (edition 20 dates the punch in
    // full further right and adds whether the engine accepted it); the second line stays blank.
    if (edicion20)
        p.AgregaEncabezadoEn(QStringLiteral("Empleado|Nombre|Fecha|Hora|Válido|Tipo"), {1, 11, 58, 72, 84, 92});
    else
        p.AgregaEncabezadoEn(QStringLiteral("Empleado|Nombre|Fecha|Hora|Tipo"), {1, 11, 53, 67, 82});
    p.AgregaEncabezado(QString());
}

// One row of the statement: a change of person closes the previous one's canteen count; a punch
// (in "Sólo errores" only one of a day with an error) prints its line. False when cancelled.
bool EmpAsistencia::Listado::fila(const nRecordset& rs)
{
    const long emp = long(rs.toLong(QStringLiteral("EmpCve")));
    if (emp != impreso) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) return false;
        if (consumos > 0) totalConsumos();
        consumos = 0;
    }
    if (rs.isNull(QStringLiteral("Aud_Fecha"))) return true; // nobody's punch in the period
    const QDateTime t = rs.toDateTime(QStringLiteral("Aud_Fecha"));
    if (o.soloErrores) {
        if (!diaConError.value(ea_llave(emp, t.date()))) return true;
        ++r.m_errores;
    }
    if (emp != impreso) persona(rs, emp);
    checada(rs, t);
    ++r.m_renglones;
    return true;
}

// A person's first punch line starts with his number and name, after the page check.
void EmpAsistencia::Listado::persona(const nRecordset& rs, long emp)
{
    const int revisaPagina = int(c.desde.daysTo(c.hasta)) + 4;
    if (impreso != 0) {
        if (o.soloErrores ? p.LineasRestantes() <= 1 : p.LineasRestantes() < revisaPagina) p.NuevaPagina();
    }
    if (p.RenglonActual() > 1) p.SaltoLinea();
    p.ImprimeNumero(double(rs.toLong(QStringLiteral("Aud_EmpCve"))), 8, 0, false, false, 0, 2);
    p.Imprime(ea_nombre(rs.text(QStringLiteral("EmpNombre"))), 40);
    p.Estilo(12);
    impreso = emp;
}

// The punch: its date and time (edition 20: the full date and whether the engine accepted it)
// and the canteen mark, counted.
void EmpAsistencia::Listado::checada(const nRecordset& rs, const QDateTime& t)
{
    const QString hora = t.time().toString(QStringLiteral("HH:mm:ss"));
    if (edicion20) {
        p.Imprime(RA::Date2Str(t.date(), 15), 14, 58);
        p.Imprime(hora, 14, 60);
        p.Imprime(rs.toBool(QStringLiteral("Aud_Valido")) ? QStringLiteral("Sí") : QStringLiteral("No"), 3);
    } else {
        p.Imprime(RA::Date2Str(t.date(), 14), 14, 53);
        p.Imprime(hora, 12);
    }
    if (rs.toLong(QStringLiteral("Aud_TipoMov")) == kEaComedor) {
        p.Imprime(QStringLiteral("   Comedor   "), 20);
        ++consumos;
    }
    p.SaltoLinea();
}

// The counts sit right after their labels, the punches in one column under each other.
void EmpAsistencia::Listado::totalConsumos()
{
    p.Imprime(QStringLiteral("Total consumos: "), 16, 78);
    p.ImprimeNumero(consumos, 3, 0, false, true, 94);
    p.SaltoLinea();
    consumosTotal += consumos;
    consumos = 0;
}

// The last person's canteen count, the general one, the stored order and the errors' count.
void EmpAsistencia::Listado::termina()
{
    if (consumos > 0) totalConsumos();
    if (consumosTotal > 0) {
        p.Imprime(QString());
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total general de consumos: "), 26, 78);
        p.ImprimeNumero(consumosTotal, 3, 0, false, true, 105);
    }
    RA::RegisterPut(kEaClave, QString::number(o.sel.orden));
    if (o.soloErrores) imprimeTotalErrores(p, r.m_errores);
    p.TerminaReporte();
}

// A run of the attendance sheets: the person of the current sheet, the current day's first and
// last punch (invalid: none) and the sheet's total of hours.
struct EmpAsistencia::Hoja {
    EmpAsistencia& r;
    sPrinter& p;
    const QString logo = archivoLogo();
    const bool hayLogo = QFileInfo::exists(logo);
    long persona = 0;
    QDateTime primera, ultima;
    double total = 0;

    explicit Hoja(EmpAsistencia& reporte) : r(reporte), p(reporte.m_p) {}
    void documento();
    bool fila(const nRecordset& rs);
    void encabezado(const nRecordset& rs, const QDate& primerDia);
    void etiqueta(const QString& texto, const QString& valor, int saltos);
    void lineaDia();
    void firma();
    void termina();
};

bool EmpAsistencia::Reporte2(Opciones& o)
{
    m_renglones = m_errores = m_hojas = 0;
    Consulta c;
    if (!abrir(o, true, c)) return false;
    Hoja h(*this);
    h.documento();
    for (nRecordset& rs = c.rs; !rs.eof(); rs.moveNext())
        if (!h.fila(rs)) break;
    c.rs = nRecordset(); // as in the listing
    h.termina();
    RA::RegisterPut(kEaClave, QString::number(o.sel.orden));
    m_p.TerminaReporte();
    return true;
}

void EmpAsistencia::Hoja::documento()
{
    p.setCancelado(false);
    p.IniciaReporte();
    p.Titulo(QString());
    p.AnchosColumnas(QStringLiteral("11,4,4,9,13,7,7,7,7,7,8,8,8,8,3,3,3,4,4,4,3"));
    p.AgregaEncabezado(QString());
    p.AgregaEncabezado(QString());
}

// One punch: a new person closes the previous sheet and starts his own; a punch of another date
// closes the day. False when the run was cancelled at a new sheet.
bool EmpAsistencia::Hoja::fila(const nRecordset& rs)
{
    if (rs.isNull(QStringLiteral("Aud_Fecha"))) return true;
    const long emp = long(rs.toLong(QStringLiteral("EmpCve")));
    const QDateTime t = rs.toDateTime(QStringLiteral("Aud_Fecha"));
    if (emp != persona) {
        if (persona != 0) {
            if (primera.isValid()) lineaDia();
            firma();
        }
        QCoreApplication::processEvents();
        if (p.Cancelado()) {
            persona = 0;
            return false;
        }
        if (persona != 0) p.NuevaPagina();
        encabezado(rs, t.date());
        persona = emp;
        ++r.m_hojas;
        primera = t;
        return true;
    }
    if (t.date() == primera.date()) {
        ultima = t;
    } else {
        lineaDia();
        primera = t;
        p.SaltoLinea();
    }
    return true;
}

// The last sheet closes like the others.
void EmpAsistencia::Hoja::termina()
{
    if (persona == 0) return;
    if (primera.isValid()) lineaDia();
    firma();
}

void EmpAsistencia::Hoja::etiqueta(const QString& texto, const QString& valor, int saltos)
{
    p.Estilo(11);
    p.Imprime(texto, 24, 1);
    p.Estilo(12);
    p.Estilo(8);
    p.Imprime(valor, 40, 28);
    p.Estilo(9);
    p.SaltoLinea(saltos);
}

void EmpAsistencia::Hoja::encabezado(const nRecordset& rs, const QDate& primerDia)
{
    for (const char* l : {"                                              SUBDIRECCIÓN DE SERVICIOS Y HONORARIOS ",
                          "                                                     Control de Asistencia de ",
                          "                                                        Servicio Social y/o "}) {
        p.Imprime(QString::fromUtf8(l), 0);
        p.SaltoLinea();
    }
    p.Imprime(QStringLiteral("                                                      Prácticas Profesionales "), 0);
    p.SaltoLinea();
    p.SaltoLinea(2);
    if (hayLogo) p.ImprimeImagen(logo, 0, 0.3, 6.0, 3.0);
    etiqueta(QStringLiteral("Nombre del Prestador:   "), ea_nombre(rs.text(QStringLiteral("EmpNombre"))), 1);
    etiqueta(QStringLiteral("Unidad Administrativa:  "), rs.text(QStringLiteral("FIRD")), 1);
    etiqueta(QStringLiteral("Período de realización: "), rs.text(QStringLiteral("FIRI")), 1);
    etiqueta(QStringLiteral("Mes :                   "), RA::Date2Str(primerDia, 4), 2);
    p.Imprime(QStringLiteral("                      Hora de    Hora de                                               "), 0, 1);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Fecha                 Entrada    Salida      Hora por día                    Firma del Prestador   "
                             "                                              "),
              0, 1);
    p.SaltoLinea();
}

// The day's line: its first and last punch and the hours between them, added to the sheet's total.
void EmpAsistencia::Hoja::lineaDia()
{
    for (int col : {21, 31, 41, 61}) p.Imprime(QStringLiteral("¦"), 1, col);
    p.SaltoLinea();
    p.Estilo(8);
    p.Imprime(RA::dia2Str(RA::DiaSemana(primera.date())).left(3).toUpper(), 4, 1);
    p.Imprime(primera.date().toString(QStringLiteral("dd/MM/yyyy")), 10, 5);
    p.Imprime(QStringLiteral("¦"), 1, 21);
    p.Imprime(primera.time().toString(QStringLiteral("HH:mm")), 6, 24);
    p.Imprime(QStringLiteral("¦"), 1, 31);
    if (ultima.isValid()) p.Imprime(ultima.time().toString(QStringLiteral("HH:mm")), 6, 34);
    p.Imprime(QStringLiteral("¦"), 1, 41);
    double horas = 0;
    if (ultima.isValid()) horas = RA::FNredo2(double(primera.secsTo(ultima) / 60) / 60.0);
    total += horas;
    p.ImprimeNumero(horas, 7, 2, false, false, 46);
    p.Imprime(QStringLiteral("¦"), 1, 61);
    // The signature columns are drawn as rules the person signs on.
    p.Imprime(QString(60, QLatin1Char('_')), 0, 63);
    p.Estilo(9);
    ++r.m_renglones;
    primera = ultima = QDateTime();
}

// Every sheet ends with its total and the superior's signature block.
void EmpAsistencia::Hoja::firma()
{
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total Horas: "), 12, 29);
    p.ImprimeNumero(total, 6, 2, false, false, 47);
    total = 0;
    p.SaltoLinea();
    p.Estilo(11);
    p.Imprime(QStringLiteral("Jefe inmediato "), 15, 1);
    for (const char* l : {"Nombre :  ", "Cargo :  ", "Firma :  "}) {
        p.SaltoLinea(2);
        p.Imprime(QString::fromUtf8(l), 10, 1);
        p.Estilo(8);
        p.Imprime(QString(71, QLatin1Char('_')), 71);
        p.Estilo(9);
    }
    p.Estilo(12);
}

} // namespace kv::reports
