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

#include <optional>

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

// The selection boxes, the status and the user's rights into cond and its values; the route box
// read on its own. False at a refused text, with its message.
bool fle_selecciona(Fletes::Opciones& o, const QString& titulo, QString& cond, QVariantList& valores, std::optional<FleSeleccion>& rutas)
{
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Fletes::Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Fletes::Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtrar(filtro,
                 {{QStringLiteral("NNOMI"), &o.nomina, QStringLiteral("Nómina")},
                  {QStringLiteral("NTURNO"), &o.turno, QStringLiteral("Turno:")},
                  {QStringLiteral("NTRAB"), &o.empleado, QStringLiteral("No. de empleado:")},
                  {QStringLiteral("NCCTO"), &o.ccto, QStringLiteral("Centro de costo:")},
                  {QStringLiteral("NDEP"), &o.departamento, QStringLiteral("Departamento:")}},
                 titulo))
        return false;
    rutas.emplace(o.flete);
    if (!filtrar(filtro, {{QStringLiteral("NCL"), &o.clase, QStringLiteral("Clase laboral")}}, titulo)) return false;
    cond = filtro.condicion();
    valores = filtro.valores();
    return true;
}

// The hire range (NEMPFECA, or NFECA while NEMPFECA holds no date) and the attendance range into
// cond, each only when one of its dates is given.
void fle_fechas(const Fletes::Opciones& o, QString& cond, QVariantList& valores)
{
    const auto agrega = [&cond](const QString& c) { cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + c; };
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
    if (o.asistenciaDesde.isValid()) {
        agrega(QStringLiteral("EXISTS (SELECT 1 FROM [REGISTRO MOVIMIENTOS] AS RM WHERE RM.REG_EMPCVE = EM.NTRAB "
                              "AND RM.REG_FCH BETWEEN ? AND ?)"));
        valores << Sql::fechaParam(o.asistenciaDesde) << Sql::fechaParam(o.asistenciaHasta);
    }
    agrega(QStringLiteral("EM.NTURNO > 0"));
}

// The statement over cond in the order chosen; a route order keeps each route's shifts together
// for "Flete y turno".
QString fle_sentencia(const QString& cond, int orden, int totales)
{
    const QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NDISP1, EM.NTURNO, T.LUNES, EM.NEMPFECA, "
                                       "EM.NDATOS_ADICIONALES FROM [Catalogo Empleados] AS EM "
                                       "LEFT JOIN [Catalogo Turnos] AS T ON T.Clave = EM.NTURNO WHERE ")
                        + cond;
    switch (orden) {
    case Fletes::Alfabetico: return sql + QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB");
    case Fletes::Flete:
        return sql + (totales == Fletes::FleteYTurno ? QStringLiteral(" ORDER BY UPPER(EM.NDISP1), EM.NTURNO, EM.NNOM, EM.NTRAB")
                                             : QStringLiteral(" ORDER BY UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB"));
    case Fletes::Turno: return sql + QStringLiteral(" ORDER BY EM.NTURNO, UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB");
    case Fletes::FechaAlta: return sql + QStringLiteral(" ORDER BY EM.NEMPFECA, UPPER(EM.NDISP1), EM.NNOM, EM.NTRAB");
    default: return sql + QStringLiteral(" ORDER BY EM.NTRAB");
    }
}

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

// A run: the route and shift groups of the totals option, their open keys and counts.
struct Fletes::Corrida {
    Fletes& r;
    sPrinter& p;
    const Opciones& o;
    const bool solo, porFlete, porTurno;
    const bool grupos; // "Turno" with "Sólo totales" prints only the per-shift totals of the end
    QString fleteAnt;
    int turnoAnt = 0, cuentaFlete = 0, cuentaTurno = 0;
    bool hayAnterior = false;

    Corrida(Fletes& reporte, const Opciones& opciones)
        : r(reporte), p(reporte.m_p), o(opciones), solo(o.soloTotales),
          porFlete(o.totales == PorFlete || o.totales == FleteYTurno), porTurno(o.totales == FleteYTurno || o.totales == PorTurno),
          grupos(!(o.totales == PorTurno && solo))
    {
    }

    void encabezado(const QString& titulo);
    bool fila(const nRecordset& rs, const FleSeleccion& rutas);
    void renglon(const nRecordset& rs, const QString& flete, int turno);
    void lineaGrupo(const QString& texto, int cuenta);
    void cambioGrupo(const QString& flete, int turno, bool fin);
    void termina();
};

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

    QString cond;
    QVariantList valores;
    std::optional<FleSeleccion> rutas;
    if (!fle_selecciona(o, titulo, cond, valores, rutas)) return false;
    // One attendance date given stands for that one day.
    if (o.asistenciaDesde.isValid() != o.asistenciaHasta.isValid()) {
        if (o.asistenciaDesde.isValid()) o.asistenciaHasta = o.asistenciaDesde;
        else o.asistenciaDesde = o.asistenciaHasta;
    }
    fle_fechas(o, cond, valores);
    nRecordset rs = kv::sql::abrir(fle_sentencia(cond, o.orden, o.totales), valores, {kFleModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    Corrida c(*this, o);
    c.encabezado(titulo);
    for (; !rs.eof(); rs.moveNext())
        if (!c.fila(rs, *rutas)) break;
    c.termina();
    m_p.TerminaReporte();
    return true;
}

// The document: the title with the attendance range when one is given, today's date and the
// column headers.
void Fletes::Corrida::encabezado(const QString& titulo)
{
    QString tituloRun = titulo;
    if (o.asistenciaDesde.isValid()) {
        tituloRun += QStringLiteral(" del ") + RA::Date2Str(o.asistenciaDesde, 12);
        if (o.asistenciaHasta != o.asistenciaDesde) tituloRun += QStringLiteral(" al ") + RA::Date2Str(o.asistenciaHasta, 12);
    }
    p.setCancelado(false);
    p.IniciaReporte();
    p.Titulo(tituloRun);
    p.FechaEncabezado(RA::Date2Str(QDate::currentDate(), 11));
    p.AnchosColumnas(QStringLiteral("23,7,7,12,46,5,20,10,10,8,12"));
    p.AgregaEncabezado(QStringLiteral("    |    |    |         |                                 |   |                   |Hora    |Hora   |       |Fecha de"));
    p.AgregaEncabezado(QStringLiteral("Nomi|Ccto|Dpto| Empleado|N o m b r e                      |   |Flete              |entrada |salida |Turno  |Alta"));
    p.AgregaEncabezado(QString());
}

// One employee of the statement: left out without a route of the selection or a shift, else his
// groups' breaks, his line and his counts. False when the run was cancelled.
bool Fletes::Corrida::fila(const nRecordset& rs, const FleSeleccion& rutas)
{
    QCoreApplication::processEvents();
    if (p.Cancelado()) return false;
    if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) return true;
    const QString flete = rs.text(QStringLiteral("NDISP1")).trimmed().toUpper();
    const int turno = int(rs.toLong(QStringLiteral("NTURNO")));
    if (flete.isEmpty() || turno <= 0 || !rutas.contiene(flete)) return true;
    if (grupos) cambioGrupo(flete, turno, false);
    fleteAnt = flete;
    turnoAnt = turno;
    hayAnterior = true;
    if (!solo) renglon(rs, flete, turno);
    ++r.m_empleados;
    if (turno <= 999) ++r.m_porTurno[turno];
    if (porFlete) ++cuentaFlete;
    if (porTurno) ++cuentaTurno;
    return true;
}

// Each value under its header cell (the widths of AnchosColumnas).
void Fletes::Corrida::renglon(const nRecordset& rs, const QString& flete, int turno)
{
    const QString lunes = rs.text(QStringLiteral("LUNES")).left(9).replace(QLatin1Char('|'), QLatin1Char(' '));
    const QDate alta = rs.toDate(QStringLiteral("NEMPFECA"));
    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NNOMI"))), 4, 0, false, false, 1);
    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NCCTO"))), 4, 0, false, false, 24);
    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NDEP"))), 4, 0, false, false, 31);
    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NTRAB"))), 9, 0, false, false, 38);
    p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 44, 50);
    p.Imprime(flete, 18, 101);
    p.Imprime(fle_hora(lunes, 0), 9, 121);
    p.Imprime(fle_hora(lunes, 5), 8, 131);
    p.ImprimeNumero(double(turno), 5, 0, false, false, 141);
    if (!Sql::isZeroDate(alta)) p.Imprime(alta.toString(QStringLiteral("dd/MM/yyyy")), 10, 149);
    p.SaltoLinea();
}

void Fletes::Corrida::lineaGrupo(const QString& texto, int cuenta)
{
    p.SaltoLinea();
    if (solo) p.Estilo(11);
    p.Imprime(texto, 30, 17);
    p.ImprimeNumero(double(cuenta), 6, 0, false, false, 47);
    if (solo) p.Estilo(12);
    p.SaltoLinea(solo ? 1 : 3);
}

// Closes the groups that change with this row (every open group at the end: fin).
void Fletes::Corrida::cambioGrupo(const QString& flete, int turno, bool fin)
{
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
}

// The open groups close, then the count of each shift and of every employee listed.
void Fletes::Corrida::termina()
{
    if (grupos) cambioGrupo(QString(), 0, true);
    if (r.m_empleados == 0) return;
    p.SaltoLinea(2);
    if (p.LineasRestantes() < 5) {
        p.AntesDeSalto();
        p.NuevaPagina();
    }
    for (auto it = r.m_porTurno.cbegin(); it != r.m_porTurno.cend(); ++it) {
        p.Imprime(QStringLiteral("Total turno ") + QString::number(it.key()) + QLatin1Char(':'), 21, 26);
        p.ImprimeNumero(double(it.value()), 6, 0, false, false, 47);
        p.SaltoLinea();
    }
    p.SaltoLinea();
    p.Estilo(11);
    p.Imprime(QStringLiteral("Total empleados: "), 21, 26);
    p.ImprimeNumero(double(r.m_empleados), 6, 0, false, false, 47);
    p.Estilo(12);
    p.SaltoLinea();
}

} // namespace kv::reports
