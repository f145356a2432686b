#pragma once
// The SQL console's work without its window: runs the statement the user typed on a connection of
// its own (opened with the console and closed with it, so that nothing the statement sets reaches
// the program's connection), lays a row set out as a fixed-width text table (and optionally a
// printed report or an Excel workbook), audits every statement that may have changed data in the
// statement's own transaction (the audit row read back and the audit table checked before the
// commit) and remembers the last row-returning one.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class nConnection;
class nRecordset;

namespace kv::maintenance {

class SentenciaEnCurso;

enum class TipoColumnaSql { Texto, Memo, Entero, Fecha, Numero, Otro };

struct ColumnaConsulta {
    QString nombre;
    TipoColumnaSql tipo = TipoColumnaSql::Otro;
    int ancho = 15;       // characters of value plus 3 blanks
    QString formatoExcel; // empty for none
    bool numerica() const { return tipo == TipoColumnaSql::Entero || tipo == TipoColumnaSql::Numero; }
};

// Width and format of a column by its type and defined size (texts only).
ColumnaConsulta columnaConsulta(const QString& nombre, TipoColumnaSql tipo, int tamano = 0);
// One cell of the text table: width - 3 characters and 3 blanks; a number is never cut (it
// takes the characters it needs). numero: the number's text as anchosParaNumeros gave it, when
// it did (else the number is written here).
QString celdaConsulta(const ColumnaConsulta& col, const QVariant& valor, const QString& numero = QString());
// Widens each column of numbers to the widest of its values as a cell shows it (so that its
// header, dashes and every row stay aligned); other columns keep their width. Gives the numbers'
// texts, by row and column (null elsewhere), for the cells to show as they are.
QList<QStringList> anchosParaNumeros(QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas);
// The two header lines: names in upper case, then the dashes.
QStringList encabezadoConsulta(const QList<ColumnaConsulta>& cols);
// The statements of a text: a ";" ends one only outside string literals, quoted names, comments
// and dollar-quoted bodies; one closing the text adds none. anidados: block comments nest, as
// PostgreSQL reads them (SQLite ends one at its first "*/").
int cuentaSentencias(const QString& sql, bool anidados);
// The text up to the end of its last statement and the ";" that closes it: the comments, blanks
// and further ";" after it left out.
QString sentenciaSinCola(const QString& sql, bool anidados);

// Whether a PostgreSQL statement is a plain read: a SELECT, WITH, VALUES or TABLE that names no
// writing clause and calls no function outside a short list known to change nothing.
bool lecturaPura(const QString& sql);

// PostgreSQL: the name of the server role the console makes for the company the connection is
// on: "kvconsola_", the database's (and schema's, outside public) name as a role's name holds it,
// and a digest of the exact names, so that no two companies share one. (A company whose console
// an earlier version made under the readable part alone keeps that role.)
QString rolConsola(nConnection& empresa);
// PostgreSQL: makes sure the console's role can log in and gives it its privileges on the
// company's tables. Its password is kept sealed with the company's connection details
// (claveEmpresa: the company user's password), so that every workstation of the company opens
// it, in [Consola SQL usuario], on which the role has no right. A role to make, or to give a
// new password, goes through an administrator's connection: the company's own when its user
// may create roles and the server lets it, else one the program asks for
// (kv::pideAdministradorServidor), opens on the server's maintenance database with the system's
// names alone, and forgets; there the role's own name and password are accepted too, for a role
// an administrator made by hand. False, with the reason in Spanish (the engine's text goes to error.log), when it could
// not be done.
bool preparaRolConsola(nConnection& empresa, const QString& claveEmpresa, QString* error = nullptr);

// The progress of a run that returned rows: the row count, one step per row laid out, the end.
struct AvanceConsulta {
    std::function<void(long total)> inicio;
    std::function<void()> paso;
    std::function<void()> fin;
};

class ConsultaSql {
public:
    enum Salida { Ninguno = 0, Reporte = 1, Excel = 2 };

    struct Resultado {
        bool ejecutada = false; // false when refused or the statement failed
        bool conFilas = false;  // the statement returned a row set
        long cuenta = 0;        // rows found or affected
        QString texto;          // the result line
        QString tabla;          // the text table as written to the result file
        QString libro;          // the workbook written, when Excel was chosen (texto says where)
    };

    // empresa: the program's connection to the company; the console opens its own beside it.
    explicit ConsultaSql(nConnection& empresa);
    ~ConsultaSql();
    ConsultaSql(const ConsultaSql&) = delete;
    ConsultaSql& operator=(const ConsultaSql&) = delete;

    // Opens the console's connection when it is not open; false (the user told why) when it
    // cannot be, or (told nothing) when cancelar was set meanwhile. On PostgreSQL the window
    // answers while the server works and cancelar stops the statement under way: what it
    // changed is undone, and what was done before stays whole. Generar opens it too.
    bool abre(const std::atomic<bool>* cancelar = nullptr);
    void cierra();
    bool abierta() const;

    // The report goes to the program's printer object, the workbook to an .xlsx in the data
    // folder's private working folder.
    Resultado Generar(const QString& sql, Salida salida = Ninguno, const std::atomic<bool>* cancelar = nullptr,
                      const AvanceConsulta& avance = {});
    // Writes the audit row on the console's connection; a second this user already holds gives
    // the next free one. False (and the user told) when the row could not be written.
    bool GuardaAuditoriaConSQL(const QString& sql);

    // The result file ("test.txt" in the data folder, readable by this user alone), deleted when
    // the window closes.
    static QString archivoResultado();
    // The console's caption, which its window and its boxes carry.
    static QString titulo();
    // What the clerk is told when "Cancelar" stopped the opening.
    static QString aperturaCancelada();
    // Seam: whether the desktop has a program for the workbook (xdg-mime's default for it).
    static std::function<bool(const QString& libro)>& programaParaLibro();

    // Seam: the clock of the audit.
    static std::function<QDateTime()>& reloj();
    // Whether the console keeps an opened password in memory (kept for one session only).
    static bool guardaClaves();

private:
    // Which cancel stopped a run (see corteDe).
    enum class Corte { Ninguno, Sentencia, Lectura, Usuario };
    struct Corrida;
    static Corte corteDe(const SentenciaEnCurso& enCurso, const Corrida& c, bool leyendo);
    // Generar's steps, in the order they run.
    bool admite(const QString& sentencia) const;
    bool iniciaTransaccion(const QString& sentencia);
    void ejecuta(const QString& sentencia, Corrida& c);
    void rechazaError(const QString& sentencia);
    void leeFilas(const QString& sentencia, Corrida& c);
    bool confirma(const QString& sentencia, const Corrida& c, bool audita, Resultado& r);
    bool escribeResultado(Salida salida, const AvanceConsulta& avance, Corrida& c, Resultado& r);
    void entregaLibro(const Corrida& c, Resultado& r);

    QList<ColumnaConsulta> columnas(const QString& sql, const nRecordset& rs) const;
    bool escribeLibro(const QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas, QString& archivo);
    bool abrePostgres(const std::atomic<bool>* cancelar);
    // The audit row just written is there with its own text, and the audit table carries only
    // what the program gave it.
    bool auditoriaIntacta(const QString& sql);
    // Undoes the statement and tells the user (an empty message: already told); the connection
    // is dropped when cerrar is set.
    void rechaza(const QString& mensaje, bool cerrar = false);

    nConnection& m_empresa;
    std::unique_ptr<nConnection> m_cnn; // the console's own
    QString m_tabla;                    // the audit table, qualified by its schema
    QDateTime m_fecha;                  // key of the last audit row written
    int m_usuario = 0;
    qint64 m_escritasAntes = 0, m_cambiosAntes = 0; // PostgreSQL: the audit table's counters as the statement began
};

} // namespace kv::maintenance
