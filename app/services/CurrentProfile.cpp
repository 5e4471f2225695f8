/*
 * Passes each settings query to one registered reader, through a local copy so that a failed read
 * leaves the caller's settings untouched.
 */
#include "CurrentProfile.h"

namespace {

CurrentProfileReader g_reader = nullptr;

}  // namespace

void SetCurrentProfileReader(CurrentProfileReader reader)
{
    g_reader = reader;
}

bool ReadCurrentProfileSettings(CurrentProfileSettings* settings)
{
    if (!settings || !g_reader) return false;
    CurrentProfileSettings read;
    if (!g_reader(&read)) return false;
    *settings = read;
    return true;
}
