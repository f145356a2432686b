/*
 * Declares a driver whose direct calls share one SDK object and one socket handle, while its
 * private methods each wrap one kiosk request or build its common part. Callers open the
 * connection, use the public methods and disconnect.
 */
#pragma once
// Driver of the Suprema clocks: directly through the SDK, or (Biolite 2, m_bMultimedia) through
// the web kiosk service, which talks to the clock.
#include "devices/IBsSdk.h"
#include "core/Kiosko.h"
#include "devices/cDriverReloj.h"

#include <QDateTime>
#include <memory>

namespace kv::devices {

class Suprema_SDK : public cDriverReloj {
    Q_OBJECT
public:
    explicit Suprema_SDK(QObject* parent = nullptr);
    ~Suprema_SDK() override;

    qint16 BaudRate = 0;
    qint16 ReaderID = 0;

    bool Desconectar() override;
    bool AbrirEthernet() override;

    qint32 GetRegistrosMultimedia(QString& buffer);
    qint32 GetRegistrosBiolite2Kiosko(QString& buffer, const QDate& inicio);
    void borrarRegistros();
    qint32 GetPrivilegios(QVector<QString>& numeros, QVector<QString>& privilegios, QVector<QString>& passwords);
    qint32 GetPlantillas(QVector<qint32>& numeros, QVector<QString>& plantillas, QVector<qint32>& privilegios,
                         QVector<QString>& passwords);
    bool InsertaHuella(qint32 numero, const QVector<QString>& plantillas, qint32 privilegio, const QString& password,
                       const QString& nombre);
    bool InsertaEmpleado(qint32 numero, QString& nombre, qint32 privilegio, bool habilitado);
    bool BorrarEmpleado(qint32 numero);
    bool SetFechaHora(const QDateTime& t);
    bool GetFechaHora(qint32& dia, qint32& mes, qint32& anio, qint32& hora, qint32& minuto, qint32& segundo);
    bool Reiniciar();

    // Template bytes and text, one character per byte (zero bytes kept).
    static QString bytesTexto(const QByteArray& bytes);
    static QByteArray textoBytes(const QString& text);

signals:
    // Emitted only on the direct route; the kiosk delivers its users in one answer.
    void GetPlantillasInicio(qint32 usuarios);
    // Shares its name with the method that reads the templates, so a connection by member pointer
    // has to select this overload by its argument types.
    void GetPlantillas(qint32 usuario, qint32 posicion);

private:
    JSON::Dict base() const;
    QString KioskoChecadasSuprema(const QDate& inicio);
    bool KioskoLeeHoraSuprema(QDateTime& t);
    bool KioskoFijaHoraSuprema(const QDateTime& t);
    QString KioskoReiniciaSuprema(bool& enviada);

    // Owned by the driver and released with it; it is set in the constructor and not replaced
    // later.
    std::unique_ptr<IBsSdk> m_sdk;
    // Zero until AbrirEthernet passes it to the SDK to be filled, and zero again after Desconectar
    // closes the socket.
    int m_handle = 0;
};

} // namespace kv::devices
