# Reads the JSON report of demo-bench (run with repetitions, aggregates only)
# and prints the table of figures: each figure's median time, the median of the
# limit it is compared with, their ratio, the goal and whether it is met. The
# spread is the larger coefficient of variation of the two sides over the
# repetitions. Portable awk (mawk or gawk), no extensions.

function value_of(line) {
  sub(/^[^:]*: "?/, "", line)
  sub(/"?,?$/, "", line)
  return line
}

/^ *"name": / { current = value_of($0) }
/^ *"real_time": / { real_time[current] = value_of($0) + 0 }
/^ *"time_unit": / { unit[current] = value_of($0) }
/^ *"virtual_seconds": / { virtual_seconds[current] = value_of($0) + 0 }
/^ *"output_megabytes": / { output_megabytes[current] = value_of($0) + 0 }
/^ *"error_occurred": true/ { failed[current] = 1 }
/^ *"error_message": / { message[current] = value_of($0) }

function nanoseconds(name) {
  scale = unit[name] == "us" ? 1e3 : unit[name] == "ms" ? 1e6 : unit[name] == "s" ? 1e9 : 1
  return real_time[name] * scale
}

function shown_time(ns) {
  if (ns < 1e3) return sprintf("%.0f ns", ns)
  if (ns < 1e6) return sprintf("%.2f us", ns / 1e3)
  if (ns < 1e9) return sprintf("%.2f ms", ns / 1e6)
  return sprintf("%.2f s", ns / 1e9)
}

# Empty when the benchmark gave a median; otherwise why not.
function missing(name) {
  if (name in failed) return "failed: " message[name]
  if (!((name "_median") in real_time)) return "not run"
  return ""
}

function spread(a, b) {
  ca = real_time[a "_cv"] * 100
  cb = (b == "") ? 0 : real_time[b "_cv"] * 100
  return sprintf("%.0f%%", ca > cb ? ca : cb)
}

# kind "at_most": figure / limit at most goal; "report": the ratio only;
# "faster": limit / figure at least goal (the limit is a virtual length);
# "within": the figure at most goal milliseconds.
function row(label, bench, limit_label, limit_bench, kind, goal) {
  why = missing(bench)
  if (why == "" && kind != "faster" && kind != "within") why = missing(limit_bench)
  if (why != "") {
    printf "%-44s %10s  %-32s %s\n", label, "-", limit_label, why
    unmet = 1
    return
  }
  figure = nanoseconds(bench "_median")
  if (kind == "faster") {
    limit = virtual_seconds[bench "_median"] * 1e9
    ratio = limit / figure
    printf "%-44s %10s  %-32s %10s  %8.0fx  %-18s %-4s %s\n", label, shown_time(figure), limit_label,
           shown_time(limit), ratio, ">= " goal "x faster", (ratio >= goal ? "yes" : "NO"), spread(bench, "")
    if (ratio < goal) unmet = 1
    return
  }
  if (kind == "within") {
    limit = goal * 1e6
    ratio = figure / limit
    printf "%-44s %10s  %-32s %10s  %8.2fx  %-18s %-4s %s\n", label, shown_time(figure), limit_label,
           shown_time(limit), ratio, "<= " goal " ms", (ratio <= 1 ? "yes" : "NO"), spread(bench, "")
    if (ratio > 1) unmet = 1
    return
  }
  limit = nanoseconds(limit_bench "_median")
  ratio = figure / limit
  if (kind == "report") {
    verdict = "-"
    goal_text = "report"
    if (goal == "speed-up") goal_text = sprintf("speed-up %.2fx", 1 / ratio)
  } else {
    verdict = ratio <= goal ? "yes" : "NO"
    goal_text = "<= " goal "x"
    if (ratio > goal) unmet = 1
  }
  printf "%-44s %10s  %-32s %10s  %8.2fx  %-18s %-4s %s\n", label, shown_time(figure), limit_label,
         shown_time(limit), ratio, goal_text, verdict, spread(bench, limit_bench)
}

END {
  printf "%-44s %10s  %-32s %10s  %9s  %-18s %-4s %s\n", "Figure", "median", "Limit", "median",
         "ratio", "goal", "met", "spread"
  row("CopyBuffer, 64000 bytes off-screen", "BM_CopyBuffer", "memcpy, 64000 bytes", "BM_Memcpy/1",
      "at_most", 1.2)
  row("CopyBuffer into VgaScreen, virtual machine", "BM_CopyBufferToScreen/iterations:100000",
      "memcpy, 64000 bytes", "BM_Memcpy/1", "report", "")
  row("Dissolve step (Dissolve / 240 steps)", "BM_DissolveStep/iterations:100/manual_time",
      "2 x memcpy, 64000 bytes", "BM_Memcpy/2", "at_most", 2)
  row("MergeTrails (ComposeFrame less copies)", "BM_MergeTrails",
      "pass: read 3 buffers, write 2", "BM_ReadThreeWriteTwo", "at_most", 2)
  row("ComposeFrame, cube at distance 152", "BM_ComposeFrame/iterations:20000",
      "3 x memcpy, 64000 bytes", "BM_Memcpy/3", "at_most", 4)
  row("ComposeFrame, the swing's own distance", "BM_ComposeFrameWholeSwing/iterations:20000",
      "3 x memcpy, 64000 bytes", "BM_Memcpy/3", "at_most", 4)
  row("Wireframe scene, per frame shown", "BM_WireframeSceneFrame/iterations:10/manual_time",
      "3 x memcpy, 64000 bytes", "BM_Memcpy/3", "report", "")
  row("FirePass", "BM_FirePass", "the plain pass", "BM_PlainFirePass", "report", "speed-up")
  row("LoadPcx backdrop.pcx (22 KB)", "BM_LoadPcx/backdrop", "open, read all, close",
      "BM_ReadPcxFile/backdrop", "report", "")
  row("LoadPcx slide5.pcx (60 KB)", "BM_LoadPcx/slide5", "open, read all, close",
      "BM_ReadPcxFile/slide5", "report", "")
  row("RenderDisplay, mode 13h (no upload)", "BM_RenderGraphicsFrame",
      "memcpy, 192000 bytes (RGB)", "BM_MemcpyRgbFrame", "report", "")
  row("Frame for a 960x720 window, processor", "BM_ScaleFrameForWindow",
      "memcpy, 960x720 RGB", "BM_MemcpyWindowFrame", "report", "")
  row("Present, changed frame, real window", "BM_PresentChangedFrame/iterations:300",
      "memcpy, 960x720 RGB", "BM_MemcpyWindowFrame", "report", "")
  row("Whole show, virtual machine, no outputs", "BM_WholeShow/real_time",
      "its virtual length", "", "faster", 300)
  row("Window's seek, start to the credits text",
      "BM_SeekToTheEndAndBack/forward_over_the_whole_show/manual_time", "the window's goal", "",
      "within", 100)
  row("Window's seek, 5 s back from the credits", "BM_SeekToTheEndAndBack/back_from_the_end/manual_time",
      "the window's goal", "", "within", 100)
  row("Held Left, 30 a second: a key's longest wait", "BM_HeldKey/left/iterations:1/manual_time",
      "one seek back, to its picture", "BM_OneSeekBack/iterations:1/manual_time", "at_most", 1)
  row("Held Shift+Left, 30 a second: longest wait", "BM_HeldKey/shift_left/iterations:1/manual_time",
      "one seek back, to its picture", "BM_OneSeekBack/iterations:1/manual_time", "at_most", 1)
  row("100 seeks back in 2 s: idle after the last", "BM_SeeksBackInABurst/iterations:1/manual_time",
      "one seek back, to its picture", "BM_OneSeekBack/iterations:1/manual_time", "at_most", 1)
  # Two refreshes of the host's display, 60 Hz under Xvfb.
  row("Longest gap around F11, no window manager",
      "BM_LongestGapAroundFullScreen/window_manager:0/iterations:1/manual_time",
      "two refreshes at 60 Hz", "", "within", 33.3)
  # With a window manager the gap is its answer's: the window at its new size.
  row("Longest gap around F11, a window manager",
      "BM_LongestGapAroundFullScreen/window_manager:1/iterations:1/manual_time",
      "the same with none", "BM_LongestGapAroundFullScreen/window_manager:0/iterations:1/manual_time",
      "report", "")
  capture_mkv = "BM_CaptureLosslessScale3/iterations:1/repeats:3/real_time"
  capture_mp4 = "BM_CaptureSharing1080p60/iterations:1/repeats:3/real_time"
  row("demo-capture, whole show, .mkv at scale 3", capture_mkv, "the show's length", "",
      "faster", 6)
  row("demo-capture, .mp4 1920x1080 at 60 fps", capture_mp4, "the show's length", "",
      "faster", 4)
  for (name in output_megabytes) {
    if (name ~ /_median$/) {
      label = name
      sub(/\/.*/, "", label)
      printf "  %s wrote %.0f MB\n", label, output_megabytes[name]
    }
  }
  if (unmet) print "\nSome goal is not met or some figure is missing."
}
