#pragma once
// Takes shifts and rest-day programming over from the clock vendor's attendance database
// (att2000.mdb): its schedules become shifts, each person's schedule assignments become rest-day
// rows, and the employee file's rest days are derived from the shifts. The vendor's database is
// read through FuenteRelojSw (mdb-export on Linux); every write goes to the company database.
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <functional>
#include <memory>

class cHorario;

namespace kv::maintenance {

// The tables of the vendor's database, each row by its column names in upper case.
class FuenteRelojSw {
public:
    virtual ~FuenteRelojSw() = default;
    // The rows of one table; false with the reason in error when it cannot be read.
    virtual bool leer(const QString& tabla, QList<QVariantMap>* filas, QString* error) = 0;
    // What the reader reads, for messages (the file's path).
    virtual QString origen() const = 0;
};

// Reads an Access file through mdbtools' mdb-export, one table at a time.
class LectorMdb : public FuenteRelojSw {
public:
    explicit LectorMdb(const QString& archivo, const QString& programa = QStringLiteral("mdb-export"));
    bool leer(const QString& tabla, QList<QVariantMap>* filas, QString* error) override;
    QString origen() const override { return m_archivo; }
    // mdb-export's CSV: a header row of names, fields separated by "," and text between double
    // quotes (a quote doubled inside); an unquoted empty field is Null.
    static bool leeCsv(const QByteArray& salida, QList<QVariantMap>* filas, QString* error);

private:
    QString m_archivo;
    QString m_programa;
};

// The setting that names the vendor's database file (REGISTRO, user 0) and its default, the
// file att2000.mdb in the data folder.
QString archivoRelojSw();
bool guardaArchivoRelojSw(const QString& archivo);

class ImportaRelojSw {
public:
    // One scheduled day of a schedule: NUM_RUN joined to NUM_RUN_DEIL and SchClass.
    struct DiaHorario {
        long horario = 0;
        QString nombre;
        int dia = 0; // SDAYS, 1 Monday .. 7 Sunday
        QTime inicio, fin;
    };
    // One schedule assignment of a person: USERINFO joined to USER_OF_RUN.
    struct Asignacion {
        long empleado = 0; // BADGENUMBER
        long horario = 0;  // NUM_OF_RUN_ID
        QDate desde;       // STARTDATE
    };

    // The reader is made on first use (Conectar) by the factory, else over archivoRelojSw().
    using Fabrica = std::function<std::unique_ptr<FuenteRelojSw>()>;
    explicit ImportaRelojSw(Fabrica fabrica = {});
    ~ImportaRelojSw();

    // Opens the source when not open; a failure is shown ("Error de conexión").
    bool Conectar();
    void Desconectar() { m_fuente.reset(); }
    // The joined rows, ordered by schedule and day; false when a table could not be read.
    bool diasHorario(QList<DiaHorario>* dias);
    // The joined rows, ordered by employee number and start date; badges that are not a whole
    // number above 0 are left out.
    bool asignaciones(QList<Asignacion>* lista);

    // The day pattern ("S" rest, "N" work, Monday first) of every schedule with scheduled days.
    bool asignarDescansos();
    const QMap<long, QString>& patrones() const { return m_patrones; }
    // Hours from start to end of a scheduled day (an end not after the start lies on the next day).
    static double horasDia(const QTime& inicio, const QTime& fin);

    // "eXPORTAR TURNOS": one [CATALOGO TURNOS] row per schedule; "terminado".
    bool exportarTurnos();
    // "Asignar horarios": each employee's rest-day rows replaced by his assignments.
    bool asignarHorarios(int usuario);
    // "Corregir horarios": rows marking no rest day get their schedule's pattern.
    bool corregirHorarios();
    // The employee file's NDIASDESC from NTURNO; employees whose other shifts rest on other days
    // are listed (",12,305") and shown.
    bool descansosEmpleados(QString* lista = nullptr);

    // Set while a job runs; the window stays idle meanwhile.
    bool ocupado() const { return m_ocupado; }
    // A beep of the workstation (tests count them).
    std::function<void()> pitido;

private:
    std::unique_ptr<FuenteRelojSw> m_fuente;
    Fabrica m_fabrica;
    QMap<long, QString> m_patrones;
    std::unique_ptr<cHorario> m_horario;
    bool m_ocupado = false;
};

} // namespace kv::maintenance
