#pragma once
// The reading of instruction-block sheets shared by the three Excel imports (pre-payroll
// movements, departmental breakdowns, incidences): instruction rows say what each column holds,
// data rows below give one employee each, values are gathered per concept and handed to the
// importer, and rows naming no employee get the mark "N" in the INS column.
#include "core/CeldaImport.h"
#include "payroll/capture/FuenteHoja.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kv::payroll {

// Values of one concept gathered from a data row.
struct ValorConcepto {
    double unidades = 0;
    double importe = 0;
    QDate fecha;    // day zero (30/12/1899) when the row gives none
    QDate fechaFin; // incidence import only
    QString comentario;
    QString documento;
    bool tieneValor() const { return unidades != 0 || importe != 0; }
};

struct RenglonHoja {
    int hoja = 0;
    int fila = 0;
    long empleado = 0;
    std::array<ValorConcepto, 301> conceptos; // 1 to 300
};

// What an importer gives the reading.
struct ImportadorHoja {
    QString modulo;      // for the error reporter
    bool iniFin = false; // INI n and FIN n are recognised
    // A data row whose RFC, or whose employee number, names no employee the user may handle; told
    // once the whole book has been read and found sound, before any row is written.
    std::function<void(const QString& rfc)> rfcFaltante;
    std::function<void(long empleado)> empleadoFaltante;
    // Writes a gathered row on the company connection; false when the database refused it (its
    // lastError() says why). Every row of the book is written inside one transaction.
    std::function<bool(const RenglonHoja&)> escribir;
    std::function<bool()> cancelado;
    // Status labels 0 (stage), 1 (row) and 2 (count); pending window messages run after them.
    std::function<void(int etiqueta, const QString& texto)> estado;
};

struct ResultadoHoja {
    enum Fin { Terminada, Cancelada, Contrasena, ArchivoFaltante, Error };
    Fin fin = Terminada;
    int escritos = 0; // rows stored
    int marcas = 0;   // "N" marks the book needed
    // The amount columns (CON n without U) that held a value: the importers store units only, so
    // their values were not stored. Each as its instruction cell reads ("CON 7"), once.
    QStringList importes;
    bool hayIns = false;
    QString error; // what stopped the import, as it was told
};

class LectorInstrucciones {
public:
    explicit LectorInstrucciones(const ImportadorHoja& importador) : m_imp(importador) {}
    // Imports a workbook: it is read whole first, every message of the reading shown then, with
    // no transaction open; a book refused anywhere stores nothing. Only then are its rows written,
    // all in one transaction: a row the database refuses takes back the whole book and is told
    // with the database's words. The "N" marks go into the book once it is imported (or the
    // import cancelled). The importer shows its own closing message. titulo is the caption of the
    // importing window (titles a save error).
    ResultadoHoja leer(const QString& archivo, const QString& titulo = QString());

    // The leading number of an instruction cell's text ("CON 15 U" gives 15 through codigo()).
    static double numero(const QVariant& v);
    static QString texto(const QVariant& v);

    // A column code as recognised: its three letters ("CC" and "DP" whole), its number, flags.
    struct Codigo {
        QString clave;
        double numero = 0;
        bool u = false, v = false;
    };
    static Codigo codigo(const QString& celda);

private:
    // A gathered row as kept until the writing: only the concepts that hold something.
    struct Leido {
        int hoja = 0, fila = 0;
        long empleado = 0;
        QList<std::pair<int, ValorConcepto>> conceptos;
    };
    struct Marca {
        int hoja, fila, columna;
    };

    // What a data cell holds for its column, or its refusal naming the sheet and the cell.
    CeldaImport celda(FuenteHoja& f, int fila, int columna, CeldaImport::Espera espera) const;
    void leerLibro(FuenteHoja& f, ResultadoHoja& r);
    bool leerHoja(FuenteHoja& f, int hoja, ResultadoHoja& r);
    bool renglon(FuenteHoja& f, int fila, bool marcador, ResultadoHoja& r);
    // Whether the word in the employee cell of fila ends the data section (no employee below it
    // before the section's end), as a "Total" line does.
    bool palabraFinal(FuenteHoja& f, int fila);
    bool instrucciones(FuenteHoja& f, int fila);
    void marcar(FuenteHoja& f, int fila);
    bool existe(long empleado);
    // Writes every gathered row in one transaction; false (told here) when it did not store them.
    void escribirLibro(FuenteHoja& f, ResultadoHoja& r);
    bool falla(ResultadoHoja& r, const QString& texto);

    struct Columna {
        bool categoria = false;
        int numero = 0;
        bool unidades = false, v = false;
        int columna = 0;
        QString codigo; // the instruction cell as written
    };
    ImportadorHoja m_imp;
    QList<Columna> m_valores;
    std::array<int, 300> m_fec{}, m_ini{}, m_fin{}, m_com{}, m_ofi{}, m_ser{};
    int m_emp = 0, m_rfc = 0, m_ins = 0, m_cc = 0, m_dp = 0;
    QList<int> m_leidas; // the columns of the current instructions that a data row is read from
    bool m_datos = false;
    bool m_conEmpleados = false;            // the data section has had an employee row
    std::unique_ptr<FinDeDatos> m_finDatos; // of the current data section, made at its first word
    int m_hueco = 0;
    int m_hoja = 0;
    QString m_nombreHoja;
    QList<Leido> m_leidos;
    QList<Marca> m_marcas;
    // The employees and RFCs not found, in the order the book names them.
    QList<std::pair<long, QString>> m_faltantes;
    // The employees the user may handle, read once for the book.
    std::optional<QSet<long>> m_empleados;
};

} // namespace kv::payroll
