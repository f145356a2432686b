#pragma once
// Any table of the company database to comma-separated text and back, without a window: the
// export writes the table's columns by type, the import replaces the table's rows, appends them
// or updates the rows found by the table's key. Files are Windows-1252 text with CR LF.
//
// An import is one transaction: a stop (the stop flag, Cancel or Abort to a question, "Cancela
// importación") rolls everything back, the emptying of a replace included, and ends with
// "Importación cancelada.".
#include "core/Schema.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>

class nConnection;

namespace kv::maintenance {

// Splits one line into its fields (the first field at index 0). Pairs of double quotes become one
// before splitting; a field that opens a double quote runs to the next quote followed by a comma.
// A comma at the end adds no empty field. A quote never closed shows "Error en la separación con
// comillas." and gives the rest of the line after the opening quote.
QStringList DesglosaCsv(const QString& linea);

// A column as the text files see it: its name as the table spells it and its type.
struct ColumnaTexto {
    QString nombre;
    schema::ColType tipo = schema::ColType::Memo;
    int tamano = 0; // the declared length of a text column (0: none)
};
// The columns of a table in the table's order, typed by the catalogue (by the values' kind when
// the catalogue does not know the table).
QList<ColumnaTexto> columnasDeTabla(nConnection& c, const QString& tabla);

// The text a value is written as in an exported file (without the quotes of a text holding a
// comma): dates "DD/MM/YYYY" (with " HH:MM:SS" when the value has a time), the zero date empty;
// numbers with a decimal point and no grouping; booleans "Verdadero" or "Falso".
QString textoDeValor(const QVariant& valor, schema::ColType tipo);
// The text, between double quotes when it holds a comma.
QString campoCsv(const QString& texto);
// The zero date (30 December 1899), which stands for a date never set.
QDate fechaCero();

struct ResultadoExporta {
    bool ok = false;       // the file was written whole
    bool cancelado = false;
    long exportados = 0;
    QString mensaje;       // the last message shown
};

struct OpcionesExporta {
    int mes = 0;           // HISTORICO DE NOMINAS: only the rows of this month (ipmes), 0 all
    const std::atomic<bool>* cancelar = nullptr;
    std::function<void(long leidas, long total)> avance;
};

// Writes the table to the file: a header of the quoted column names, then a line per row.
ResultadoExporta ExportaTabla(nConnection& c, const QString& tabla, const QString& archivo, const OpcionesExporta& op = {});

class ImportaTexto {
public:
    enum Accion { BorrarAnterior = 0, AgregarDatos = 1, ActualizarDatos = 2 };

    struct Opciones {
        QString tabla;
        QString archivo;
        Accion accion = BorrarAnterior;
        // "Ignorar duplicados" (replace, append) or "Agregar registros nuevos" (update).
        bool ignorar = false;
        // "Recalcular días en base al importe": for a table PRENOMINA INDUSTRIAL, each row's DT
        // and UNI are worked out from its IMP and its category's daily wage and shift factor.
        bool recalcular = false;
        std::function<void(long leidas, long total)> avance;
        // Called after each stored row ("Importados:").
        std::function<void(long importados)> importados;
        // Given a chance to process the window's events (after each employee row, and with
        // every message).
        std::function<void()> eventos;
    };

    struct Resultado {
        bool ok = false;        // the import ran to its end and was committed
        bool cancelado = false; // stopped: nothing of it is kept
        long lineas = 0;        // lines of the file, blank ones included
        long importados = 0;    // rows stored (and kept, when ok)
        QString mensaje;        // the last message shown
    };

    explicit ImportaTexto(nConnection& c) : m_c(c) {}

    Resultado Importar(const Opciones& op);

    // A date written as day, month and year ("31/12/2023", "31122023", "1/2/23"); the zero date
    // for a text of 5 characters or fewer. A month above 12 asks once per import whether to
    // cancel (Yes sets the stop flag) and gives the zero date. Days and months too large roll
    // over and set the invalid-date flag.
    QDate ConvFec(const QString& texto);
    bool fechaInvalida() const { return m_fechaInvalida; }

    // The stop flag: read before every line; "Salir" sets it.
    std::atomic<bool>& parar() { return m_parar; }
    // A new import: the stop flag and the date question cleared.
    void reinicia();

private:
    nConnection& m_c;
    std::atomic<bool> m_parar{false};
    bool m_preguntaFecha = false;
    bool m_fechaInvalida = false;
};

} // namespace kv::maintenance
