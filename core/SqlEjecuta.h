#pragma once
// The one way to run a statement under the error reporter: a failed statement goes to
// ManejaError with its module and routine; the answer 4 (retry) runs it again, any other answer
// gives the caller the documented default (a failed cursor, -1, the scalar's default).
#include "controls/nConnection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kv::sql {

// Where a failure is reported: module and routine as the reporter shows them, and the text it
// shows and logs (the statement itself when empty).
struct Donde {
    Donde(const QString& modulo_, const QString& rutina_, const QString& texto_ = QString(), bool mostrar_ = true)
        : modulo(modulo_), rutina(rutina_), texto(texto_), mostrar(mostrar_)
    {
    }
    // A report that names module and routine only, with no statement text.
    static Donde sinSentencia(const QString& modulo_, const QString& rutina_)
    {
        Donde d(modulo_, rutina_);
        d.conSentencia = false;
        return d;
    }
    QString modulo;
    QString rutina;
    QString texto;
    bool mostrar = true;
    bool conSentencia = true; // with an empty texto: the statement, or nothing
};

// Opens a read; rs.ok() false once the reporter was answered with anything but retry.
nRecordset abrir(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde);
nRecordset abrir(const QString& sql, const QVariantList& params, const Donde& donde);
// Runs a statement; the rows affected, or -1 once the reporter was answered with anything but retry.
long ejecutar(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde);
long ejecutar(const QString& sql, const QVariantList& params, const Donde& donde);
// First column of the first row; porDefecto when there is no row, the value is Null or the
// read failed and was not retried.
QVariant escalar(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde,
                 const QVariant& porDefecto = QVariant());
QVariant escalar(const QString& sql, const QVariantList& params, const Donde& donde,
                 const QVariant& porDefecto = QVariant());

} // namespace kv::sql
