#pragma once
// The canteen consumptions of a date range sent to the web kiosk in one request
// (ConsumosAdd), without a window. The body is built as values and written by the JSON writer,
// so no stored name can change the request; every failure is logged and shown.
#include "core/JSON.h"

#include <QDate>
#include <QString>
#include <functional>

class nConnection;

namespace kv::production::comedor {

class ExportaConsumos {
public:
    explicit ExportaConsumos(nConnection& c, bool automatico);

    // The body and its element count (0: nothing to send).
    static JSON::Dict Cuerpo(nConnection& c, const QDate& desde, const QDate& hasta, int* elementos);
    // The whole run: the log lines, the body, the request and the answer. Returns the text of the
    // window's result label.
    QString Exporta(const QDate& desde, const QDate& hasta);

    // Where the log lines go: the clock console's collection log, installed at start-up.
    static void setBitacora(std::function<void(const QString&)> f);
    static void bitacora(const QString& linea);

    static const QString kModulo;
    static const QString kSinRegistros;

private:
    // Sends the body; the records the kiosk counted.
    long Envia(const JSON::Dict& cuerpo);
    void mensaje(const QString& texto, int icono);

    nConnection& m_cnn;
    bool m_automatico;
};

} // namespace kv::production::comedor
