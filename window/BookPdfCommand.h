#pragma once

// `wzornik --pdf FILE [--sheet NAME]`: the whole book, or one topic, as a PDF file, with no
// window, laid out as "Zapisz wszystkie jako PDF…" lays it out.

struct StartRequest;

// Run once the application exists (on Qt's offscreen platform). The exit status: 0 written,
// 1 the file could not be written (the reason, naming it, on stderr; no file left behind),
// 2 no topic of that name (the names on stderr).
int WritePdfFromCommandLine(const StartRequest &request);
