#pragma once
// The payroll table writer: one payroll row ("|"-separated fields) at a time into the company
// database, by table number. Keyed tables are read once in key order and walked beside the
// rows, which arrive in the same order: an equal key updates the stored row, any other inserts.
// Each table is written in one transaction: termina(false) rolls the whole table back.
#include "core/Schema.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class nConnection;

namespace kv::payroll {

// How a field becomes a column's value (or how the stored value is compared with it).
enum class Forma {
    Ninguna,    // not compared / not written
    Numero,     // conv::numero
    Bandera,    // conv::bandera
    Fecha,      // conv::fecha
    FechaTexto, // the text stored into a date column ("dd/mm/yyyy"; empty is no date)
    Texto,      // the text unchanged
    Corte,      // the first `corte` characters
    Relleno30,  // conv::relleno30
    Constante,  // the column's constant, no field read
};

// One destination column of a table layout: the field it comes from, how the stored value is
// compared on update, how it is written on update and on insert.
struct ColumnaNomina {
    QString columna;
    int campo = -1;
    Forma comparar = Forma::Ninguna; // Ninguna: left as stored on update
    Forma escribir = Forma::Ninguna; // on update, when the comparison finds a difference
    Forma insertar = Forma::Ninguna; // Ninguna: not written on insert
    int corte = 0;
    QVariant constante;
};

// The layout of one table: its number, name, key and columns in the order they are handled.
struct Disposicion {
    enum Modo { Nada, Mezcla, Sentencia, SoloInserta, Configuracion };
    int numero = 0;
    QString tabla;
    Modo modo = Nada;
    QStringList llave;            // key columns (mezcla: one)
    bool llaveTexto = false;      // the cost centres' text key walk
    bool vaciable = false;        // emptied first when the driver asks
    bool siempreVacia = false;    // emptied whenever chosen
    QList<ColumnaNomina> columnas;
};

// The seniority pay bases have no number of their own among the payroll tables; this one writes
// them by key.
inline constexpr int kTablaBasesAntiguedad = 19;

// The layout of a table number (numero 0 for none) and the number of a bracketed table name.
const Disposicion& disposicion(int numero);
int numeroTabla(const QString& nombre);

struct ContadoresNomina {
    long leidos = 0;
    long insertados = 0;
    long actualizados = 0;
    long errores = 0;
};

class EscritorTablas {
public:
    // Writes on the company connection.
    EscritorTablas();

    // Starts a table: its number (0 for a name it does not write), emptied where its rules say,
    // the stored rows read once. False when the table could not be prepared (reported; nothing
    // changed). Starts the table's transaction.
    int Tabla(const QString& nombre, bool vaciarPrimero, bool* ok = nullptr);
    // Writes one source row of the current table. False when the row failed (reported; the
    // row's own changes undone); conflicts of employees are no failure.
    bool InsertaDatos(const QStringList& fila);
    bool InsertaDatos(const QString& fila) { return InsertaDatos(fila.split(QLatin1Char('|'))); }
    // Ends the table: commits, or rolls the whole table back. False when the commit failed
    // (the table is rolled back).
    bool termina(bool confirmar = true);
    bool enCurso() const { return m_enCurso; }
    int numero() const { return m_numero; }

    // Shared with the drivers.
    ContadoresNomina contadores;
    QStringList errores;             // the window's error list
    int empresa = 0;                 // payroll company number (0 on the file road)
    bool reemplazarClaves = false;   // "Reemplazar claves existentes"
    int campoTarjeta = 0;            // "Campo para insertar el número de tarjeta": 0..10
    void reiniciaContadores() { contadores = {}; }

private:
    struct Almacen {
        QStringList columnas;             // as declared
        QList<kv::schema::ColType> tipos;
        QHash<QString, int> indice;       // lower-case name -> position
        QVector<QVector<QVariant>> filas; // in key order
    };
    bool leeAlmacen();
    void escribeFila(const QStringList& fila);
    void mezcla(const QStringList& fila);
    void sentencia(const QStringList& fila);
    void configuracion(const QStringList& fila);
    // Employees (FilasEmpleados.cpp): the update with its conflict and company rules, and the
    // new row with the attendance defaults.
    void actualizaEmpleado(const QStringList& fila, QVector<QVariant>& guardada);
    QVector<QVariant> nuevoEmpleado(const QStringList& fila);
    QVariant tarjeta(const QStringList& fila) const;
    // Saves the changed columns (and fills the empty ones) of a stored row.
    void actualiza(QVector<QVariant>& guardada, const QHash<int, QVariant>& cambios);
    void inserta(QVector<QVariant> valores);
    QVector<QVariant> filaVacia() const;

    static QString campo(const QStringList& fila, int i);
    int pos(const QString& columna) const;
    QVariant valor(const ColumnaNomina& c, Forma f, const QStringList& fila) const;
    bool difiere(const ColumnaNomina& c, const QVariant& guardado, const QStringList& fila) const;
    // A value in the form its column stores (a text that is no number refused by a number column).
    QVariant almacenado(int posicion, const QVariant& v) const;
    // Before every save: each null or empty column gets its type's default (numbers 0, flags
    // false, dates the zero date, texts one blank, memos an empty text). The columns filled.
    QVector<bool> RevisaNulos(QVector<QVariant>& fila) const;
    QVariant porDefecto(int posicion) const;

    nConnection& m_cnn;
    int m_numero = 0;
    const Disposicion* m_disp = nullptr;
    Almacen m_almacen;
    int m_cursor = 0;
    bool m_enCurso = false;
    QString m_tabla;
    QString m_sentencia;   // the failed statement, for the report
    bool m_reportado = false;
    bool m_hayConfiguracion = false;
    int m_filaTocada = -1; // stored row updated by the current source row
    QVector<QVariant> m_filaOriginal;
};

} // namespace kv::payroll
