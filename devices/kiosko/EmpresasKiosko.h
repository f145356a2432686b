#pragma once
// The kiosk companies of [CATALOGO EMPRESAS KIOSKO]: their connection data and the passwords of
// their kiosk databases. Passwords are stored sealed; a value scrambled by an older version
// (reversible scrambler under the kiosk key, setting CLAVE_KIOSKO) is still read.
#include "controls/nConnection.h"

#include <QList>
#include <QString>

namespace kv::kiosko {

struct EmpresaKiosko {
    long clave = 0;
    QString nombre, tipo, servidor, nomina, usuario, password; // password in clear
};

// The password in clear of a stored BDPASS or KI_CONTROL field (sealed or scrambled).
QString passwordKiosko(const QString& guardado);
// The stored form of a password: sealed ("" for none); false when it could not be sealed.
bool sellarPasswordKiosko(const QString& clear, QString& guardado);
// True when a stored value is still in the old scrambled form.
bool passwordAntiguo(const QString& guardado);

// Every kiosk company, by key; false when the read failed (reported).
bool empresasKiosko(QList<EmpresaKiosko>& lista);
// Opens the company's kiosk database: "A" a file, any other type a server database. A failure
// was already shown by the opener.
bool abrirKiosko(nConnection& c, const EmpresaKiosko& e);

} // namespace kv::kiosko
