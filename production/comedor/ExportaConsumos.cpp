/*
 * Sends the canteen consumptions of a date range to the web kiosk and reports how many records it
 * counted. Exporta drives the run: it checks the range, has Cuerpo build the request from the
 * database, passes it to Envia and turns the count into the result text. Messages pass to the log
 * in an automatic run and to a message box otherwise. The log function is shared by all instances
 * and has to be installed with setBitacora before a run, or its lines are lost.
 */
#include "production/comedor/ExportaConsumos.h"

#include "controls/nConnection.h"
#include "core/Kiosko.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"

#include <QCoreApplication>

namespace kv::production::comedor {

const QString ExportaConsumos::kModulo = QStringLiteral("UT_EXPORTACONSUMOS");
const QString ExportaConsumos::kSinRegistros =
    QStringLiteral("No se actualizó ningún registro.|Revise si existe el empleado en el Kiosko.");

namespace {
// Kept as a function-local static so that it is constructed on first use, whichever of setBitacora
// and bitacora comes first.
std::function<void(const QString&)>& exportaBitacora()
{
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace

void ExportaConsumos::setBitacora(std::function<void(const QString&)> f)
{
    exportaBitacora() = std::move(f);
}

void ExportaConsumos::bitacora(const QString& linea)
{
    // Without an installed function the line is dropped silently, so a run does not depend on a
    // log being present.
    if (exportaBitacora()) exportaBitacora()(linea);
}

// The connection is held by reference and must outlive the object.
ExportaConsumos::ExportaConsumos(nConnection& c, bool automatico) : m_cnn(c), m_automatico(automatico) {}

void ExportaConsumos::mensaje(const QString& texto, int icono)
{
    // Unattended, nobody is there to answer a box: everything goes to the log.
    if (m_automatico) bitacora(texto);
    else kv::MsgBox(texto, icono, QStringLiteral("Exportar consumos de comedor a VuzeriRUV"));
}

JSON::Dict ExportaConsumos::Cuerpo(nConnection& c, const QDate& desde, const QDate& hasta, int* elementos)
{
    JSON::Dict d = kv::Kiosko::base();
    d.insert(QStringLiteral("FechaInicio"), desde.toString(Qt::ISODate));
    d.insert(QStringLiteral("FechaFin"), hasta.toString(Qt::ISODate));
    QVariantList lista;
    // The left joins keep a consumption whose concessionaire or dish is no longer in its
    // catalogue, where an inner join would lose it from the export. BETWEEN includes both end
    // dates.
    nRecordset rs = c.open(QStringLiteral("SELECT COM.*, CON.CON_Nombre, CP.PLA_Descripcion FROM [Comedor Consumos] AS COM "
                                          "LEFT JOIN [Comedor Concesionarios] AS CON ON COM.COM_Concesionario = CON.CON_Clave "
                                          "LEFT JOIN [Comedor Platillos] AS CP ON CP.PLA_Concesionario = CON.CON_Clave "
                                          "AND CP.PLA_Codigo = COM.COM_Platillo WHERE COM.COM_Fecha BETWEEN ? AND ? "
                                          "ORDER BY COM.COM_Empleado, COM.COM_Concesionario, COM.COM_Folio, COM.COM_Consecutivo"),
                           {desde, hasta});
    for (; !rs.eof(); rs.moveNext()) {
        JSON::Dict e;
        // The folio goes out under two names, Clave and Folio. As a double it stays exact up to 2
        // to the 53rd.
        const double folio = double(rs.toLong(QStringLiteral("COM_Folio")));
        e.insert(QStringLiteral("Empleado"), double(rs.toLong(QStringLiteral("COM_Empleado"))));
        e.insert(QStringLiteral("Clave"), folio);
        e.insert(QStringLiteral("Nombre"), QStringLiteral("Consumo"));
        e.insert(QStringLiteral("Fecha"), rs.toDate(QStringLiteral("COM_Fecha")).toString(Qt::ISODate));
        e.insert(QStringLiteral("FechaCompleta"), rs.toDateTime(QStringLiteral("COM_Hora")).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        e.insert(QStringLiteral("Concesionario"), rs.text(QStringLiteral("CON_Nombre")));
        e.insert(QStringLiteral("Consecutivo"), double(rs.toLong(QStringLiteral("COM_Consecutivo"))));
        e.insert(QStringLiteral("Cantidad"), rs.toDouble(QStringLiteral("COM_Cantidad")));
        e.insert(QStringLiteral("Folio"), folio);
        e.insert(QStringLiteral("Platillo"), double(rs.toLong(QStringLiteral("COM_Platillo"))));
        e.insert(QStringLiteral("PlatilloNombre"), rs.text(QStringLiteral("PLA_Descripcion")));
        e.insert(QStringLiteral("Precio"), rs.toDouble(QStringLiteral("COM_Precio")));
        e.insert(QStringLiteral("Subsidio"), rs.toDouble(QStringLiteral("COM_SubsidioAplicado")));
        e.insert(QStringLiteral("total"), rs.toDouble(QStringLiteral("COM_Total")));
        lista << QVariant::fromValue(e);
    }
    // The error state is read after the loop, so a failure while moving through the rows counts
    // too. It gives -1, which keeps a failed read apart from an empty range, 0. The caller may
    // pass null when it does not need the count.
    if (elementos) *elementos = c.lastError().isError() ? -1 : int(lista.size());
    d.insert(QStringLiteral("ListaConsumos"), lista);
    return d;
}

// Returns the positive count the kiosk answers with, or 0 after telling the user or the log why
// nothing was counted. Three outcomes are kept apart: no answer at all, an answer with a status
// other than 200, and a 200 answer whose text holds no positive count.
long ExportaConsumos::Envia(const JSON::Dict& cuerpo)
{
    // Lets the window handle its pending events, such as repainting, before the request starts.
    QCoreApplication::processEvents();
    const kv::Kiosko::Respuesta r = kv::Kiosko::enviar(QStringLiteral("ConsumosAdd"), cuerpo);
    if (!r.enviada) {
        mensaje(QStringLiteral("Error-No hubo respuesta del Kiosko Web en ")
                    + RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")).trimmed(),
                kv::vbExclamation);
        return 0;
    }
    if (r.status != 200) {
        mensaje(QStringLiteral("Error-") + r.texto, kv::vbInformation);
        return 0;
    }
    // The answer's body is itself the count: "12" returns 12. Anything that does not give a number
    // above 0 goes on to the error test below.
    const long n = RutinasAsistencia::lVal(r.texto.trimmed());
    if (n > 0) {
        if (m_automatico) bitacora(QStringLiteral("Finalizado."));
        else kv::MsgBox(QStringLiteral("Finalizado."), kv::vbInformation, QStringLiteral("Exportar consumos de comedor a VuzeriRUV"));
        return n;
    }
    const bool error = r.texto.contains(QStringLiteral("Error"));
    // The log gets a short line for zero records, while the box also shows the kiosk's own text.
    if (m_automatico)
        bitacora(error ? QStringLiteral("Error.\n") + r.texto : QStringLiteral("Cero registros exportados."));
    else
        mensaje(error ? QStringLiteral("Falló respuesta.\n") + r.texto : QStringLiteral("Cero registros exportados.\n") + r.texto,
                kv::vbExclamation);
    return 0;
}

QString ExportaConsumos::Exporta(const QDate& desde, const QDate& hasta)
{
    bitacora(QStringLiteral("Iniciando exportación de consumos a Kiosko Web Paylorn"));
    // Stays 0 on every path except an accepted send, so a reversed range, a failed read, an empty
    // range and a refused request all return kSinRegistros.
    long total = 0;
    if (desde > hasta) {
        mensaje(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation);
    } else {
        int elementos = 0;
        const JSON::Dict cuerpo = Cuerpo(m_cnn, desde, hasta, &elementos);
        if (elementos < 0) {
            // a failed read is reported instead of sending a short list
            mensaje(QStringLiteral("Error-") + m_cnn.lastError().description, kv::vbExclamation);
        } else if (elementos > 0) {
            total = Envia(cuerpo);
        }
    }
    bitacora(QStringLiteral("Finalizado."));
    if (total > 0) return QStringLiteral("Registros nuevos: ") + RutinasAsistencia::PadR(qlonglong(total), 5);
    return kSinRegistros;
}

} // namespace kv::production::comedor
