#pragma once
// Pictures of the windows a test drives: with KV_FOTOS naming a folder, foto() writes the window
// as it stands to FOLDER/<name>.png, so that what a test checked can also be looked at.
#include "core/MsgBoxCaja.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace kvtest {

inline void foto(const QString& nombre, QWidget* w)
{
    const QString carpeta = qEnvironmentVariable("KV_FOTOS");
    if (carpeta.isEmpty() || !w) return;
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

// The message box MsgBox would show for that prompt, as a picture (the tests answer boxes unseen).
inline void fotoCaja(const QString& nombre, const QString& prompt, int flags, const QString& titulo)
{
    if (qEnvironmentVariableIsEmpty("KV_FOTOS")) return;
    kv::CajaMsgBox caja;
    kv::prepararMsgBox(caja, prompt, flags, titulo);
    caja.show();
    QCoreApplication::processEvents();
    foto(nombre, &caja);
    caja.hide();
}

} // namespace kvtest
