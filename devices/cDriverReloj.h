#pragma once
// What every clock driver has in common: the connection properties, the array convention of
// the list operations and the outcome of the last punch download.
#include <QObject>
#include <QString>
#include <QVector>

namespace kv::devices {

class cDriverReloj : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString sNombre;
    qint32 gTipoConn = 0; // 1 serial, 3 network, 4 outside SQL table (ZK)
    QString gHostIp;
    qint16 ComPort = 0;
    bool m_bConectado = false;
    bool m_bComedor = false;
    bool m_bMultimedia = false;

    // False when the last download could not read the clock's whole log (nothing, or only part
    // of it, arrived). An empty log read to its end is complete: only then may the log be deleted.
    bool m_bDescargaCompleta = false;

    // Opens the connection gTipoConn names (1 serial, 3 network, 4 outside SQL table) through
    // the driver's own opening, closing one left open first; m_bConectado tells the outcome.
    bool Conectar();
    virtual bool Desconectar() = 0;
    virtual bool AbrirComm() { return false; }
    virtual bool AbrirEthernet() { return false; }
    virtual bool AbrirSQL() { return false; }

    // Forgets the connection settings of the clock configured before, so that a clock row
    // without its own settings fails to connect instead of reaching that other clock.
    void sinConexion();

    // List arrays: bounds 0..500, filled from 1, grown by 200 when the next index reaches the end.
    template <typename T> static void dimArreglo(QVector<T>& a, int upper = 500)
    {
        a = QVector<T>(upper + 1);
    }
    template <typename T> static void crecerArreglo(QVector<T>& a, int next)
    {
        if (next >= a.size() - 1) a.resize(a.size() + 200);
    }

    // One 23-character punch record: employee (8), ddmmyy, hhmmss, direction digit, canteen flag, "0".
    static QString registroChecada(qint64 employee, int day, int month, int year, int hour, int minute, int second,
                                   int direction, bool canteen);

protected:
    // Reports a run-time error of an operation to the error reporter; true = run it again.
    bool reportar(const QString& operation, const QString& description) const;
    void log(const QString& text, int style = 0) const;
};

} // namespace kv::devices
