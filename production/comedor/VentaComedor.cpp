/*
 * Turns a Venta into saved rows and a ticket. Grabar drives the work: it refuses empty and
 * repeated sales, then calls intenta until an attempt is committed, the balance is exceeded or the
 * user gives up. Each attempt runs in its own transaction, where it checks the balance, takes a
 * folio, and asks SubsidioRenglon about a row just before inserting it. The object remembers the
 * second of the last save and its ticket, which Reimprimir uses.
 */
#include "production/comedor/VentaComedor.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/tSqlMake.h"
#include "production/comedor/Comedor.h"

namespace kv::production::comedor {

const QString VentaComedor::kModulo = QStringLiteral("COM_Consumos");
const QString VentaComedor::kTitulo = QStringLiteral("Consumos en Comedor");

namespace venta {
// Folio clashes with another desk are retried this many times before the save gives up.
constexpr int kIntentos = 5;
} // namespace venta

// Rows pass through centavos before they are added, and so does the sum. intenta stores and
// datosTicket prints the same rounded row values, so the balance check, the table and the ticket
// agree.
double Venta::total() const
{
    double t = 0;
    for (const RenglonVenta& r : renglones) t += centavos(r.total);
    return centavos(t);
}

// Only a reference is kept, so the connection must outlive this object.
VentaComedor::VentaComedor(nConnection& c) : m_cnn(c) {}

// When there is no row, limite is left untouched and false means that no limit applies, not a
// limit of zero; intenta then skips the balance check.
bool VentaComedor::LimiteDiario(nConnection& c, long nomina, double& limite)
{
    nRecordset rs = c.open(QStringLiteral("SELECT LIM_Limite FROM [Comedor Limites] WHERE LIM_Nomina = ?"), {qlonglong(nomina)});
    if (rs.eof()) return false;
    limite = rs.toDouble(QStringLiteral("LIM_Limite"));
    return true;
}

// A day without rows gives a null sum, which becomes 0. COM_Total holds the amount before the
// subsidy, so subsidised meals use up the limit at full price.
double VentaComedor::ConsumoDia(nConnection& c, long empleado, const QDate& fecha)
{
    return c.scalar(QStringLiteral("SELECT SUM(COM_Total) AS ConsumoDia FROM [Comedor Consumos] WHERE COM_Empleado = ? AND COM_Fecha = ?"),
                    {qlonglong(empleado), fecha})
        .toDouble();
}

// The first subsidy on the dish's list that covers the payroll is used, and later ones aren't
// looked at. It pays while the day's count is below its maximum; after that only an unused
// second-meal entry can pay. If none covers the payroll, the maximum stays 0 and the value 0, so
// the result is 0 and the second meal isn't used up.
Subsidio VentaComedor::SubsidioRenglon(nConnection& c, int concesionario, const QDate& fecha, long empleado, long nomina,
                                       long platillo, double precio, double total)
{
    Subsidio s;
    const QString lista = c.scalar(QStringLiteral("SELECT PLA_Subsidios FROM [Comedor Platillos] WHERE PLA_Concesionario = ? AND PLA_Codigo = ?"),
                                   {concesionario, qlonglong(platillo)})
                              .toString();
    const QList<qint64> claves = listaClaves(lista);
    if (claves.isEmpty()) return s;

    QString tipo;
    qint64 maximo = 0;
    double valor = 0;
    for (qint64 k : claves) {
        nRecordset rs = c.open(QStringLiteral("SELECT * FROM [Comedor Subsidios] WHERE SUB_Clave = ?"), {k});
        // A key without a record, or one for other payrolls, is passed over and the search goes
        // on.
        if (rs.eof() || !listaContiene(rs.text(QStringLiteral("SUB_AplicaNomina")), nomina)) continue;
        tipo = rs.text(QStringLiteral("SUB_ValorPorcentaje")).trimmed();
        maximo = rs.toLong(QStringLiteral("SUB_MaximoVeces"));
        valor = rs.toDouble(QStringLiteral("SUB_Valor"));
        break;
    }
    // V pays the value as a fixed amount; anything else is a percentage of the unit price. With a
    // value of 50 and a price of 80 the percentage gives 40, whatever the quantity of the row.
    auto calcula = [&] { return tipo == QLatin1String("V") ? valor : valor / 100.0 * precio; };

    // Rows are counted, not quantities: one row of three portions counts once. With a maximum of
    // 1, the first row of a dish finds 0 and is paid, and a second row finds 1 and falls to the
    // second-meal list.
    const qint64 veces = c.scalar(QStringLiteral("SELECT COUNT(*) AS VecesAplicado FROM [Comedor Consumos] "
                                                 "WHERE COM_Fecha = ? AND COM_Empleado = ? AND COM_Platillo = ?"),
                                  {fecha, qlonglong(empleado), qlonglong(platillo)})
                            .toLongLong();
    if (veces < maximo) {
        s.importe = calcula();
    } else {
        nRecordset dt = c.open(QStringLiteral("SELECT DTU_Aplicado FROM [Comedor DobleTurno] "
                                              "WHERE DTU_Fecha = ? AND DTU_Empleado = ? AND DTU_Concesionario = ?"),
                               {fecha, qlonglong(empleado), concesionario});
        // 0 marks an entry still unused. intenta sets it to 1 in the same transaction, so a later
        // row of the same sale finds it spent.
        if (!dt.eof() && dt.toLong(QStringLiteral("DTU_Aplicado")) == 0) {
            s.importe = calcula();
            s.segundaComida = true;
        }
    }
    // A subsidy never pays more than the row costs, nor takes anything.
    s.importe = qBound(0.0, s.importe, qMax(0.0, total));
    // The second meal is used up only when it paid something.
    if (s.importe <= 0) s.segundaComida = false;
    return s;
}

// Makes one complete try at saving. It returns Excede when the balance is too small, Choque when a
// row insert fails in a way worth retrying, and Error for the rest, with the failing statement
// left in m_fallida for Grabar to report.
VentaComedor::Intento VentaComedor::intenta(const Venta& v, const QDateTime& hora, Resultado& r)
{
    nConnection& c = m_cnn;
    QString fallida;
    auto falla = [&](const QString& sql) {
        fallida = sql;
        return false;
    };
    Intento resultado = Hecho;
    auto trabajo = [&]() -> bool {
        // The limit and the day's consumption are read again here: another desk may have sold
        // to the employee since the window showed the balance.
        double limite = 0;
        if (LimiteDiario(c, v.nomina, limite)) {
            const double saldo = limite - ConsumoDia(c, v.empleado, v.fecha);
            // Compared in whole cents so that binary fractions can't refuse an exact fit. With a
            // limit of 100 and 60 eaten, a sale of 40.00 gives 0 and passes; 40.01 gives -1 and is
            // refused.
            if (qRound64((saldo - v.total()) * 100.0) < 0) {
                resultado = Excede;
                return false;
            }
        }
        const QString sqlFolio = QStringLiteral("SELECT MAX(COM_Folio) AS Ultimo FROM [Comedor Consumos] WHERE COM_Concesionario = ?");
        const QVariant ultimo = c.scalar(sqlFolio, {v.concesionario});
        // Checked before the value is used, because a missing value below means a concessionaire
        // without sales, whose first folio is 1. After a highest folio of 57 the next is 58.
        if (c.lastError().isError()) return falla(sqlFolio);
        r.folio = ultimo.isNull() || !ultimo.isValid() ? 1 : ultimo.toLongLong() + 1;
        if (trasFolio) trasFolio(r.folio);
        // The same Resultado serves every attempt, so amounts left by a failed one must be dropped
        // or they would be counted twice.
        r.subsidio = 0;
        r.subsidios.clear();
        long consecutivo = 1;
        for (const RenglonVenta& row : v.renglones) {
            // Must come before this row's insert: the row would otherwise count itself as already
            // eaten and could lose its own subsidy.
            const Subsidio s = SubsidioRenglon(c, v.concesionario, v.fecha, v.empleado, v.nomina, row.platillo, row.precio,
                                               centavos(row.total));
            // SubsidioRenglon has no way to report a failed read, which could pass for a subsidy
            // of zero, so the connection is asked here.
            if (c.lastError().isError()) return falla(c.lastError().sql);
            tSqlMake m(&c);
            m.Inicializa(QStringLiteral("Comedor Consumos"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("COM_Concesionario"), v.concesionario);
            m.AddKey(QStringLiteral("COM_Folio"), qlonglong(r.folio), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("COM_Fecha"), v.fecha, true, tSqlMake::Date);
            m.AddKey(QStringLiteral("COM_Hora"), hora, true, tSqlMake::DateTime);
            m.AddKey(QStringLiteral("COM_Empleado"), qlonglong(v.empleado), true, tSqlMake::Long);
            m.AddKey(QStringLiteral("COM_Consecutivo"), qlonglong(consecutivo), true, tSqlMake::Long);
            m.Add(QStringLiteral("COM_Platillo"), qlonglong(row.platillo), true, tSqlMake::Long);
            m.Add(QStringLiteral("COM_Cantidad"), row.cantidad, true, tSqlMake::Double);
            m.Add(QStringLiteral("COM_Precio"), row.precio, true, tSqlMake::Double);
            // The full amount and the subsidy go into separate columns; what the employee pays is
            // their difference.
            m.Add(QStringLiteral("COM_Total"), centavos(row.total), true, tSqlMake::Double);
            m.Add(QStringLiteral("COM_SubsidioAplicado"), s.importe, true, tSqlMake::Double);
            if (m.Run() < 0) {
                const nErrorKind k = c.lastError().kind;
                // A constraint failure can mean that another desk has saved the same folio. A new
                // attempt reads the highest folio again and takes the next one.
                if (k == nErrorKind::Constraint || k == nErrorKind::Transient) resultado = Choque;
                return falla(m.sql());
            }
            if (s.segundaComida) {
                tSqlMake u(&c);
                u.Inicializa(QStringLiteral("Comedor DobleTurno"), tSqlMake::Update);
                u.AddKey(QStringLiteral("DTU_Concesionario"), v.concesionario);
                u.AddKey(QStringLiteral("DTU_Fecha"), v.fecha, true, tSqlMake::Date);
                u.AddKey(QStringLiteral("DTU_Empleado"), qlonglong(v.empleado), true, tSqlMake::Long);
                u.Add(QStringLiteral("DTU_Aplicado"), 1);
                if (u.Run() < 0) return falla(u.sql());
            }
            r.subsidios << s.importe;
            r.subsidio += s.importe;
            ++consecutivo;
        }
        return true;
    };
    // The checks inside trabajo read lastError, so an error left by earlier work could make a good
    // attempt fail.
    c.clearError();
    if (kv::inTransaction(c, trabajo)) return Hecho;
    if (resultado == Excede) return Excede;
    if (resultado == Choque) return Choque;
    if (fallida.isEmpty() && c.lastError().isError()) fallida = c.lastError().sql; // the commit itself
    // No row was saved, so the result must not carry the folio that was tried.
    r.folio = 0;
    m_fallida = fallida;
    return Error;
}

// The only place that shows messages and decides on retries. The ticket is built and printed after
// the loop, so no retry can print it twice.
VentaComedor::Resultado VentaComedor::Grabar(const Venta& v)
{
    Resultado r;
    const double total = v.total();
    // Rows whose total rounds to zero cents are refused like an empty sale.
    if (v.renglones.isEmpty() || qRound64(total * 100.0) == 0) {
        kv::MsgBox(QStringLiteral("Debe indicar mínimo un platillo."), kv::vbInformation, kTitulo);
        r.estado = SinPlatillos;
        return r;
    }
    // Read once for all attempts: the rows, the ticket and the mark against a repeated press share
    // this time even after retries.
    const QDateTime hora = ahora();
    const QString marca = hora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A second press within the same second is the same sale.
    if (marca == m_ultimaGrabacion) {
        r.estado = Repetida;
        return r;
    }
    r.hora = hora;
    for (int intento = 1;; ++intento) {
        const Intento i = intenta(v, hora, r);
        if (i == Hecho) break;
        if (i == Excede) {
            kv::MsgBox(QStringLiteral("No puede exceder el saldo disponible."), kv::vbInformation, kTitulo);
            r.estado = ExcedeSaldo;
            return r;
        }
        // Attempts 1 to 4 repeat silently after a clash; the fifth goes on to ManejaError. If the
        // user chooses to retry, the count keeps rising, so each further clash asks again.
        if (i == Choque && intento < venta::kIntentos) continue; // another desk took the folio
        if (ManejaError(kModulo, QStringLiteral("Grabar"), m_fallida) == kv::vbRetry) continue;
        r.estado = Fallo;
        return r;
    }
    // Set only after a save, so a sale that failed or was refused can be tried again within the
    // same second.
    m_ultimaGrabacion = marca;
    r.estado = Grabada;
    // Kept before printing, so Reimprimir has the ticket even when the printer fails or printing
    // is off.
    m_ultimoTicket = datosTicket(v, r);
    if (imprimir) r.ticket = ImprimeTicket(m_ultimoTicket, &r.errorTicket);
    return r;
}

// Saved folios start at 1, so 0 means that nothing has been saved yet; error is then left
// untouched. A later sale that fails doesn't replace the kept ticket.
bool VentaComedor::Reimprimir(QString* error)
{
    if (m_ultimoTicket.folio <= 0) return false;
    return ImprimeTicket(m_ultimoTicket, error);
}

// Joins what the desk entered with what the save decided: the folio, the time and the subsidy come
// from the result.
DatosTicket VentaComedor::datosTicket(const Venta& v, const Resultado& r) const
{
    DatosTicket d;
    d.concesionario = v.concesionarioNombre;
    d.impresora = v.impresora;
    d.fecha = v.fecha;
    d.hora = r.hora;
    d.folio = r.folio;
    // The number as typed is preferred; without it the numeric value is printed.
    d.empleado = v.empleadoTexto.isEmpty() ? QString::number(v.empleado) : v.empleadoTexto;
    d.nombre = v.nombre;
    d.ccTexto = v.ccTexto;
    d.ccNombre = v.ccNombre;
    d.depNombre = v.depNombre;
    for (const RenglonVenta& row : v.renglones) d.renglones << RenglonTicket{row.cantidad, row.descripcion, centavos(row.total)};
    d.total = v.total();
    d.subsidio = r.subsidio;
    d.usuario = v.usuario;
    return d;
}

} // namespace kv::production::comedor
