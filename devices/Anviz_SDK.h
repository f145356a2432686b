/*
 * Declares a clock driver that adds people, templates and clock time to what cDriverReloj offers.
 * The driver owns its SDK object, and Password must hold the clock's number before the calls that
 * use the library.
 */
#pragma once
// Driver of the STA-2 clocks (network only).
#include "devices/ITc400Sdk.h"
#include "devices/cDriverReloj.h"

#include <QDateTime>
#include <memory>

namespace kv::devices {

class Anviz_SDK : public cDriverReloj {
    Q_OBJECT
public:
    explicit Anviz_SDK(QObject* parent = nullptr);
    ~Anviz_SDK() override;

    qint32 Password = 0; // the number that identifies the clock to the library

    bool Desconectar() override;
    bool AbrirEthernet() override;

    // Replaces the contents of buffer and returns the number of punches written to it, which may
    // be a partial download.
    qint32 GetRegistrosMultimedia(QString& buffer);
    void borrarRegistros();
    qint32 GetEmpleados(QVector<QString>& numeros);
    qint32 GetPrivilegios(QVector<QString>& numeros, QVector<QString>& privilegios, QVector<QString>& passwords,
                          QVector<QString>& tarjetas);
    qint32 GetPlantillas(QVector<qint32>& numeros, QVector<QVector<QString>>& plantillas, QVector<qint32>& privilegios,
                         QVector<QString>& passwords, QVector<QString>& tarjetas);
    bool InsertaHuella(qint32 numero, QVector<QString>& plantillas, qint32 privilegio, const QString& password, QString nombre,
                       const QString& tarjeta);
    bool InsertaEmpleado(qint32 numero, QString& nombre, qint32 privilegio, bool habilitado);
    bool BorrarEmpleado(qint32 numero);
    bool SetFechaHora(const QDateTime& t);
    bool GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo);
    static QString Win2Msdos(QString& texto);

    // Template bytes as text ("A FF 0 ") and back.
    static QString plantillaTexto(const QByteArray& bytes);
    static QByteArray plantillaBytes(const QString& text);

    // The reference is valid only as long as this driver lives.
    ITc400Sdk& sdk() { return *m_sdk; }

signals:
    // Sent once per template download, before the first person, with the total to expect.
    void GetPlantillasInicio(qint32 usuarios);
    // Sent for each template found, so a person may cause none, one or two.
    void GetPlantillas(qint32 usuario, qint32 posicion);

private:
    std::unique_ptr<ITc400Sdk> m_sdk;
};

} // namespace kv::devices
