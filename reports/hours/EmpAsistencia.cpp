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
        kv::MsgBox(QStringLiteral("No se pueden mostrar mas de 30 días en el reporte. Elija."), kv::vbExclamation, titulo);
        c.hasta = c.desde.addDays(kEaMaxDias);
    }
    // The numbers select on the attendance-only catalogue; no right of the employee file is about them.
    kv::FiltroEmpleados numeros(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos());
    if (!numeros.seleccion(QStringLiteral("EmpCve"), s.texto(layoutM::Empleado), QStringLiteral("No. de empleado:"))) {
        kv::MsgBox(numeros.error(), kv::vbExclamation, titulo);
        return false;
    }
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

bool EmpAsistencia::Reporte(Opciones& o)
{
    m_renglones = m_errores = m_hojas = 0;
    Consulta c;
    if (!abrir(o, false, c)) return false;

    // Only errors: each person's day is tested on that day's own punches.
    QHash<quint64, bool> diaConError;
    if (o.soloErrores) {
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
    }

    const int revisaPagina = int(c.desde.daysTo(c.hasta)) + 4;
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Titulo(o.sel.titulo);
    m_p.FechaEncabezado(QStringLiteral("del ") + RA::Date2Str(c.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(c.hasta, 12));
    m_p.AnchosColumnas(QStringLiteral("11,4,4,9,20,12,8,7,7,7,8,8,8,8,3,3,3,4,4,4,3"));
    const bool edicion20 = Insta::swEmpresa == Insta::kEdicion20;
    // Each heading over the values the lines write at their columns (edition 20 dates the punch in
    // full further right and adds whether the engine accepted it); the second line stays blank.
    if (edicion20)
        m_p.AgregaEncabezadoEn(QStringLiteral("Empleado|Nombre|Fecha|Hora|Válido|Tipo"), {1, 11, 58, 72, 84, 92});
    else
        m_p.AgregaEncabezadoEn(QStringLiteral("Empleado|Nombre|Fecha|Hora|Tipo"), {1, 11, 53, 67, 82});
    m_p.AgregaEncabezado(QString());

    long impreso = 0; // the person printed last
    int consumos = 0, consumosTotal = 0;
    // The counts sit right after their labels, the punches in one column under each other.
    const auto totalConsumos = [&] {
        m_p.Imprime(QStringLiteral("Total consumos: "), 16, 78);
        m_p.ImprimeNumero(consumos, 3, 0, false, true, 94);
        m_p.SaltoLinea();
        consumosTotal += consumos;
        consumos = 0;
    };
    for (nRecordset& rs = c.rs; !rs.eof(); rs.moveNext()) {
        const long emp = long(rs.toLong(QStringLiteral("EmpCve")));
        if (emp != impreso) {
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) break;
            if (consumos > 0) totalConsumos();
            consumos = 0;
        }
        if (rs.isNull(QStringLiteral("Aud_Fecha"))) continue; // nobody's punch in the period
        const QDateTime t = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        if (o.soloErrores) {
            if (!diaConError.value(ea_llave(emp, t.date()))) continue;
            ++m_errores;
        }
        if (emp != impreso) {
            if (impreso != 0) {
                if (o.soloErrores ? m_p.LineasRestantes() <= 1 : m_p.LineasRestantes() < revisaPagina) m_p.NuevaPagina();
            }
            if (m_p.RenglonActual() > 1) m_p.SaltoLinea();
            m_p.ImprimeNumero(double(rs.toLong(QStringLiteral("Aud_EmpCve"))), 8, 0, false, false, 0, 2);
            m_p.Imprime(ea_nombre(rs.text(QStringLiteral("EmpNombre"))), 40);
            m_p.Estilo(12);
            impreso = emp;
        }
        const QString hora = t.time().toString(QStringLiteral("HH:mm:ss"));
        if (edicion20) {
            m_p.Imprime(RA::Date2Str(t.date(), 15), 14, 58);
            m_p.Imprime(hora, 14, 60);
            m_p.Imprime(rs.toBool(QStringLiteral("Aud_Valido")) ? QStringLiteral("Sí") : QStringLiteral("No"), 3);
        } else {
            m_p.Imprime(RA::Date2Str(t.date(), 14), 14, 53);
            m_p.Imprime(hora, 12);
        }
        if (rs.toLong(QStringLiteral("Aud_TipoMov")) == kEaComedor) {
            m_p.Imprime(QStringLiteral("   Comedor   "), 20);
            ++consumos;
        }
        m_p.SaltoLinea();
        ++m_renglones;
    }
    if (consumos > 0) totalConsumos();
    if (consumosTotal > 0) {
        m_p.Imprime(QString());
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Total general de consumos: "), 26, 78);
        m_p.ImprimeNumero(consumosTotal, 3, 0, false, true, 105);
    }
    RA::RegisterPut(kEaClave, QString::number(o.sel.orden));
    if (o.soloErrores) imprimeTotalErrores(m_p, m_errores);
    m_p.TerminaReporte();
    return true;
}

bool EmpAsistencia::Reporte2(Opciones& o)
{
    m_renglones = m_errores = m_hojas = 0;
    Consulta c;
    if (!abrir(o, true, c)) return false;
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Titulo(QString());
    m_p.AnchosColumnas(QStringLiteral("11,4,4,9,13,7,7,7,7,7,8,8,8,8,3,3,3,4,4,4,3"));
    m_p.AgregaEncabezado(QString());
    m_p.AgregaEncabezado(QString());
    const QString logo = archivoLogo();
    const bool hayLogo = QFileInfo::exists(logo);

    long hoja = 0; // the person of the current sheet
    QDateTime primera, ultima; // the current day's first and last punch; invalid: none
    double total = 0;

    const auto etiqueta = [&](const QString& texto, const QString& valor, int saltos) {
        m_p.Estilo(11);
        m_p.Imprime(texto, 24, 1);
        m_p.Estilo(12);
        m_p.Estilo(8);
        m_p.Imprime(valor, 40, 28);
        m_p.Estilo(9);
        m_p.SaltoLinea(saltos);
    };
    const auto encabezado = [&](const nRecordset& rs, const QDate& primerDia) {
        for (const char* l : {"                                              SUBDIRECCIÓN DE SERVICIOS Y HONORARIOS ",
                              "                                                     Control de Asistencia de ",
                              "                                                        Servicio Social y/o "}) {
            m_p.Imprime(QString::fromUtf8(l), 0);
            m_p.SaltoLinea();
        }
        m_p.Imprime(QStringLiteral("                                                      Prácticas Profesionales "), 0);
        m_p.SaltoLinea();
        m_p.SaltoLinea(2);
        if (hayLogo) m_p.ImprimeImagen(logo, 0, 0.3, 6.0, 3.0);
        etiqueta(QStringLiteral("Nombre del Prestador:   "), ea_nombre(rs.text(QStringLiteral("EmpNombre"))), 1);
        etiqueta(QStringLiteral("Unidad Administrativa:  "), rs.text(QStringLiteral("FIRD")), 1);
        etiqueta(QStringLiteral("Período de realización: "), rs.text(QStringLiteral("FIRI")), 1);
        etiqueta(QStringLiteral("Mes :                   "), RA::Date2Str(primerDia, 4), 2);
        m_p.Imprime(QStringLiteral("                      Hora de    Hora de                                               "), 0, 1);
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Fecha                 Entrada    Salida      Hora por día                    Firma del Prestador   "
                                   "                                              "),
                    0, 1);
        m_p.SaltoLinea();
    };
    const auto lineaDia = [&] {
        for (int col : {21, 31, 41, 61}) m_p.Imprime(QStringLiteral("¦"), 1, col);
        m_p.SaltoLinea();
        m_p.Estilo(8);
        m_p.Imprime(RA::dia2Str(RA::DiaSemana(primera.date())).left(3).toUpper(), 4, 1);
        m_p.Imprime(primera.date().toString(QStringLiteral("dd/MM/yyyy")), 10, 5);
        m_p.Imprime(QStringLiteral("¦"), 1, 21);
        m_p.Imprime(primera.time().toString(QStringLiteral("HH:mm")), 6, 24);
        m_p.Imprime(QStringLiteral("¦"), 1, 31);
        if (ultima.isValid()) m_p.Imprime(ultima.time().toString(QStringLiteral("HH:mm")), 6, 34);
        m_p.Imprime(QStringLiteral("¦"), 1, 41);
        double horas = 0;
        if (ultima.isValid()) horas = RA::FNredo2(double(primera.secsTo(ultima) / 60) / 60.0);
        total += horas;
        m_p.ImprimeNumero(horas, 7, 2, false, false, 46);
        m_p.Imprime(QStringLiteral("¦"), 1, 61);
        // The signature columns are drawn as rules the person signs on.
        m_p.Imprime(QString(60, QLatin1Char('_')), 0, 63);
        m_p.Estilo(9);
        ++m_renglones;
        primera = ultima = QDateTime();
    };
    // Every sheet ends with its total and the superior's signature block.
    const auto firma = [&] {
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Total Horas: "), 12, 29);
        m_p.ImprimeNumero(total, 6, 2, false, false, 47);
        total = 0;
        m_p.SaltoLinea();
        m_p.Estilo(11);
        m_p.Imprime(QStringLiteral("Jefe inmediato "), 15, 1);
        for (const char* l : {"Nombre :  ", "Cargo :  ", "Firma :  "}) {
            m_p.SaltoLinea(2);
            m_p.Imprime(QString::fromUtf8(l), 10, 1);
            m_p.Estilo(8);
            m_p.Imprime(QString(71, QLatin1Char('_')), 71);
            m_p.Estilo(9);
        }
        m_p.Estilo(12);
    };

    for (nRecordset& rs = c.rs; !rs.eof(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("Aud_Fecha"))) continue;
        const long emp = long(rs.toLong(QStringLiteral("EmpCve")));
        const QDateTime t = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        if (emp != hoja) {
            if (hoja != 0) {
                if (primera.isValid()) lineaDia();
                firma();
            }
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) {
                hoja = 0;
                break;
            }
            if (hoja != 0) m_p.NuevaPagina();
            encabezado(rs, t.date());
            hoja = emp;
            ++m_hojas;
            primera = t;
            continue;
        }
        if (t.date() == primera.date()) {
            ultima = t;
        } else {
            lineaDia();
            primera = t;
            m_p.SaltoLinea();
        }
    }
    if (hoja != 0) {
        if (primera.isValid()) lineaDia();
        firma();
    }
    RA::RegisterPut(kEaClave, QString::number(o.sel.orden));
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
