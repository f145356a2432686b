#include "reports/hours/Fletes.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"

#include <QCoreApplication>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kFleModulo = QStringLiteral("ESP_FLETES");

// "hh:mm" from characters a..a+3 of a shift day's text ("0800|1700||"); blank when missing.
QString fle_hora(const QString& dia, int a)
{
    const QString hhmm = dia.mid(a, 4);
    if (hhmm.size() < 4 || hhmm.trimmed().isEmpty()) return QString();
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2);
}

// The "Flete" box: routes are free texts, so its items are names compared in upper case, and an
// item "a-b" of two whole numbers also takes every numeric route from a to b.
struct FleSeleccion {
    QStringList nombres;
    QList<QPair<qint64, qint64>> rangos;

    explicit FleSeleccion(QString& texto)
    {
        QStringList limpio;
        for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString item = parte.trimmed().toUpper();
            if (item.isEmpty()) continue;
            limpio << item;
            nombres << item;
            const QStringList ab = item.split(QLatin1Char('-'));
            bool okA = false, okB = false;
            if (ab.size() == 2) {
                const qint64 a = ab[0].trimmed().toLongLong(&okA), b = ab[1].trimmed().toLongLong(&okB);
                if (okA && okB) rangos.append({qMin(a, b), qMax(a, b)});
            }
        }
        texto = limpio.join(QLatin1Char(','));
    }
    bool vacia() const { return nombres.isEmpty(); }
    bool contiene(const QString& ruta) const
    {
        if (vacia() || nombres.contains(ruta)) return true;
        bool ok = false;
        const qint64 n = ruta.toLongLong(&ok);
        if (!ok) return false;
        for (const auto& r : rangos)
            if (n >= r.first && n <= r.second) return true;
        return false;
    }
};

} // namespace

int Fletes::Opciones::ordenDe(int totales)
{
    switch (totales) {
    case PorFlete:
    case FleteYTurno: return Flete;
    case PorTurno: return Turno;
    default: return Numerico;
    }
}

Fletes::Fletes(sPrinter& impresora) : m_p(impresora) {}
Fletes::Fletes() : Fletes(kv::printer()) {}

QString Fletes::digitos(const Opciones& o)
{
    return QString::number(qBound(0, o.imprimir - 1, 2)) + (o.soloTotales ? QLatin1Char('1') : QLatin1Char('0'))
           + QString::number(qBound(0, o.orden - 1, 4)) + QString::number(qBound(0, o.totales, 3));
}

void Fletes::aplicaDigitos(const QString& d, Opciones& o)
{
    if (d.trimmed().isEmpty()) return;
    const auto digito = [&d](int i, int maximo) {
        const int v = i < d.size() ? d.at(i).digitValue() : -1;
        return v >= 0 && v <= maximo ? v : -1;
    };
    if (const int v = digito(0, 2); v >= 0) o.imprimir = v + 1;
    o.soloTotales = digito(1, 1) == 1;
    // The totals option sets the order first; the stored order is applied after it.
    if (const int v = digito(3, 3); v >= 0) {
        o.totales = v;
        o.orden = Opciones::ordenDe(v);
    }
    if (const int v = digito(2, 4); v >= 0) o.orden = v + 1;
}

Fletes::Opciones Fletes::defaults()
{
    Opciones o;
    aplicaDigitos(RA::RegisterGet(kFleModulo), o);
    return o;
}

bool Fletes::imprimir(Opciones& o)
{
    m_empleados = 0;
    m_porTurno.clear();
    const QString titulo = o.titulo.trimmed();
    if (o.altaDesde.isValid() && o.altaHasta.isValid() && o.altaHasta < o.altaDesde) {
        kv::MsgBox(QStringLiteral("La fecha debe ser menor a la fecha de inicio."), kv::vbExclamation, titulo);
        return false;
    }
    RA::RegisterPut(kFleModulo, digitos(o));

    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtro.selecciones({{&o.nomina, "NNOMI", "Nómina"},
                             {&o.turno, "NTURNO", "Turno:"},
                             {&o.empleado, "NTRAB", "No. de empleado:"},
                             {&o.ccto, "NCCTO", "Centro de costo:"},
                             {&o.departamento, "NDEP", "Departamento:"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation, titulo);
        return false;
    }
    QString cond = filtro.condicion();
    QVariantList valores = filtro.valores();
    const FleSeleccion rutas(o.flete);
    {
        kv::FiltroEmpleados clase(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos());
        if (!clase.seleccion(QStringLiteral("NCL"), o.clase, QStringLiteral("Clase laboral"))) {
            kv::MsgBox(clase.error(), kv::vbExclamation, titulo);
            return false;
        }
        if (!clase.condicion().isEmpty()) {
            cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + clase.condicion();
            valores += clase.valores();
        }
    }
    const auto agrega = [&cond](const QString& c) { cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + c; };
    // The hire date is NEMPFECA, or NFECA while NEMPFECA holds no date.
    if (o.altaDesde.isValid() || o.altaHasta.isValid()) {
        const QString alta = QStringLiteral("(CASE WHEN EM.NEMPFECA IS NULL OR EM.NEMPFECA = ? THEN EM.NFECA ELSE EM.NEMPFECA END)");
        valores << Sql::fechaParam(Sql::zeroDate());
        if (o.altaDesde.isValid() && o.altaHasta.isValid()) {
            agrega(alta + QStringLiteral(" BETWEEN ? AND ?"));
            valores << Sql::fechaParam(o.altaDesde) << Sql::fechaParam(o.altaHasta);
        } else if (o.altaDesde.isValid()) {
            agrega(alta + QStringLiteral(" >= ?"));
            valores << Sql::fechaParam(o.altaDesde);
        } else {
            agrega(alta + QStringLiteral(" <= ?"));
            valores << Sql::fechaParam(o.altaHasta);
        }
    }
    // One attendance date given stands for that one day.
    if (o.asistenciaDesde.isValid() != o.asistenciaHasta.isValid()) {
        if (o.asistenciaDesde.isValid()) o.asistenciaHasta = o.asistenciaDesde;
        else o.asistenciaDesde = o.asistenciaHasta;
    }
    const bool conAsistencia = o.asistenciaDesde.isValid();
    if (conAsistencia) {
        agrega(QStringLiteral("EXISTS (SELECT 1 FROM [REGISTRO MOVIMIENTOS] AS RM WHERE RM.REG_EMPCVE = EM.NTRAB "
                              "AND RM.REG_FCH BETWEEN ? AND ?)"));
        valores << Sql::fechaParam(o.asistenciaDesde) << Sql::fechaParam(o.asistenciaHasta);
    }
    agrega(QStringLiteral("EM.NTURNO > 0"));
    QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NDISP1, EM.NTURNO, T.LUNES, EM.NEMPFECA, "
                                 "EM.NDATOS_ADICIONALES FROM [Catalogo Empleados] AS EM "
                                 "LEFT JOIN [Catalogo Turnos] AS T ON T.Clave = EM.NTURNO WHERE ")
                  + cond;
    switch (o.orden) {
    case Alfabetico: sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB"); break;
    case Flete:
        sql += o.totales == FleteYTurno ? QStringLiteral(" ORDER BY UPPER(EM.NDISP1), EM.NTURNO, EM.NNOM, EM.NTRAB")
                                        : QStringLiteral(" ORDER BY UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB");
        break;
    case Turno: sql += QStringLiteral(" ORDER BY EM.NTURNO, UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB"); break;
    case FechaAlta: sql += QStringLiteral(" ORDER BY EM.NEMPFECA, UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB"); break;
    default: sql += QStringLiteral(" ORDER BY EM.NTRAB"); break;
    }
    nRecordset rs = kv::sql::abrir(sql, valores, {kFleModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    QString tituloRun = titulo;
    if (conAsistencia) {
        tituloRun += QStringLiteral(" del ") + RA::Date2Str(o.asistenciaDesde, 12);
        if (o.asistenciaHasta != o.asistenciaDesde) tituloRun += QStringLiteral(" al ") + RA::Date2Str(o.asistenciaHasta, 12);
    }
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Titulo(tituloRun);
    m_p.FechaEncabezado(RA::Date2Str(QDate::currentDate(), 11));
    m_p.AnchosColumnas(QStringLiteral("23,7,7,12,46,5,20,10,10,8,12"));
    m_p.AgregaEncabezado(QStringLiteral("    |    |    |         |                                 |   |                   |Hora    |Hora   |       |Fecha de"));
    m_p.AgregaEncabezado(QStringLiteral("Nomi|Ccto|Dpto| Empleado|N o m b r e                      |   |Flete              |entrada |salida |Turno  |Alta"));
    m_p.AgregaEncabezado(QString());

    const bool solo = o.soloTotales;
    const bool porFlete = o.totales == PorFlete || o.totales == FleteYTurno;
    const bool porTurno = o.totales == FleteYTurno || o.totales == PorTurno;
    QString fleteAnt;
    int turnoAnt = 0, cuentaFlete = 0, cuentaTurno = 0;
    bool hayAnterior = false;
    const auto lineaGrupo = [&](const QString& texto, int cuenta) {
        m_p.SaltoLinea();
        if (solo) m_p.Estilo(11);
        m_p.Imprime(texto, 30, 17);
        m_p.ImprimeNumero(double(cuenta), 6, 0, false, false, 47);
        if (solo) m_p.Estilo(12);
        m_p.SaltoLinea(solo ? 1 : 3);
    };
    // Closes the groups that change with this row (every open group at the end: fin).
    const auto cambioGrupo = [&](const QString& flete, int turno, bool fin) {
        if (!hayAnterior) return;
        const bool cambiaFlete = porFlete && (fin || flete != fleteAnt);
        if (cambiaFlete) {
            // The route's shift group closes with it.
            if (o.totales == FleteYTurno) {
                lineaGrupo(QStringLiteral("Total turno ") + QString::number(turnoAnt), cuentaTurno);
                cuentaTurno = 0;
            }
            lineaGrupo(QStringLiteral("Total ") + fleteAnt, cuentaFlete);
            cuentaFlete = 0;
        } else if (porTurno && (fin || turno != turnoAnt)) {
            lineaGrupo(QStringLiteral("Total turno ") + QString::number(turnoAnt), cuentaTurno);
            cuentaTurno = 0;
        }
    };

    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (m_p.Cancelado()) break;
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        const QString flete = rs.text(QStringLiteral("NDISP1")).trimmed().toUpper();
        const int turno = int(rs.toLong(QStringLiteral("NTURNO")));
        if (flete.isEmpty() || turno <= 0 || !rutas.contiene(flete)) continue;
        if (!(o.totales == PorTurno && solo)) cambioGrupo(flete, turno, false);
        fleteAnt = flete;
        turnoAnt = turno;
        hayAnterior = true;
        if (!solo) {
            // Each value under its header cell (the widths of AnchosColumnas).
            const QString lunes = rs.text(QStringLiteral("LUNES")).left(9).replace(QLatin1Char('|'), QLatin1Char(' '));
            const QDate alta = rs.toDate(QStringLiteral("NEMPFECA"));
            m_p.ImprimeNumero(double(rs.toLong(QStringLiteral("NNOMI"))), 4, 0, false, false, 1);
            m_p.ImprimeNumero(double(rs.toLong(QStringLiteral("NCCTO"))), 4, 0, false, false, 24);
            m_p.ImprimeNumero(double(rs.toLong(QStringLiteral("NDEP"))), 4, 0, false, false, 31);
            m_p.ImprimeNumero(double(rs.toLong(QStringLiteral("NTRAB"))), 9, 0, false, false, 38);
            m_p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 44, 50);
            m_p.Imprime(flete, 18, 101);
            m_p.Imprime(fle_hora(lunes, 0), 9, 121);
            m_p.Imprime(fle_hora(lunes, 5), 8, 131);
            m_p.ImprimeNumero(double(turno), 5, 0, false, false, 141);
            if (!Sql::isZeroDate(alta)) m_p.Imprime(alta.toString(QStringLiteral("dd/MM/yyyy")), 10, 149);
            m_p.SaltoLinea();
        }
        ++m_empleados;
        if (turno <= 999) ++m_porTurno[turno];
        if (porFlete) ++cuentaFlete;
        if (porTurno) ++cuentaTurno;
    }
    if (!(o.totales == PorTurno && solo)) cambioGrupo(QString(), 0, true);
    if (m_empleados > 0) {
        m_p.SaltoLinea(2);
        if (m_p.LineasRestantes() < 5) {
            m_p.AntesDeSalto();
            m_p.NuevaPagina();
        }
        for (auto it = m_porTurno.cbegin(); it != m_porTurno.cend(); ++it) {
            m_p.Imprime(QStringLiteral("Total turno ") + QString::number(it.key()) + QLatin1Char(':'), 21, 26);
            m_p.ImprimeNumero(double(it.value()), 6, 0, false, false, 47);
            m_p.SaltoLinea();
        }
        m_p.SaltoLinea();
        m_p.Estilo(11);
        m_p.Imprime(QStringLiteral("Total empleados: "), 21, 26);
        m_p.ImprimeNumero(double(m_empleados), 6, 0, false, false, 47);
        m_p.Estilo(12);
        m_p.SaltoLinea();
    }
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
