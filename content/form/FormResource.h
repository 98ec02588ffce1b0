#pragma once

// The stores' form resource, embedded as ":/form/MenuGL.form" by linking wzornik_form.

#include <QByteArray>

// Its bytes (empty if the resource is missing, which only a broken build gives).
QByteArray FormResource();
