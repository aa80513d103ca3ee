// Times the platform's own binary serializer on the game's save record, for comparison with
// bench/SaveBench.cpp, and writes records given in the game's JSON form so that tests can
// compare our writer with the platform's byte for byte.
//
//   mcs -out:SaveBench.exe SaveBench.cs
//   mono SaveBench.exe time ITERATIONS DIR      # serialise, parse, write a file durably
//   mono SaveBench.exe write JSON OUT CAPACITY  # the record of JSON, list capacity CAPACITY
using System;
using System.Collections;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text.RegularExpressions;

public class Global {
  [Serializable]
  public class SaveData {
    public bool[] hit_arr = new bool[105];
    public bool[] obj_eff_arr1 = new bool[105];
    public bool[] obj_arr = new bool[105];
    public bool[] seen_arr = new bool[105];
    public bool[] code_arr = new bool[105];
    public bool[] door_arr = new bool[105];
    public ArrayList inv_arr = new ArrayList(){0,0,0,0};
    public bool resume = false;
  }
}

public static class SaveBench {
  static string List(string json, string key) {
    var match = Regex.Match(json, "\"" + key + "\":\\[([^\\]]*)\\]");
    if (!match.Success) throw new ArgumentException("no list " + key);
    return match.Groups[1].Value;
  }

  static int[] Numbers(string json, string key) {
    var text = List(json, key);
    if (text.Length == 0) return new int[0];
    return Array.ConvertAll(text.Split(','), int.Parse);
  }

  static bool[] Flags(string json, string key) {
    var flags = new bool[105];
    foreach (var i in Numbers(json, key)) flags[i] = true;
    return flags;
  }

  static Global.SaveData FromJson(string json, int capacity) {
    var d = new Global.SaveData();
    d.hit_arr = Flags(json, "hit_arr");
    d.obj_eff_arr1 = Flags(json, "obj_eff_arr1");
    d.obj_arr = Flags(json, "obj_arr");
    d.seen_arr = Flags(json, "seen_arr");
    d.code_arr = Flags(json, "code_arr");
    d.door_arr = Flags(json, "door_arr");
    d.inv_arr = new ArrayList(capacity);
    foreach (var item in Numbers(json, "inv_arr")) d.inv_arr.Add(item);
    d.resume = json.Contains("\"resume\":true");
    return d;
  }

  // The record of a game with a few items taken and a few spots solved.
  static Global.SaveData Typical() {
    var d = new Global.SaveData();
    d.inv_arr.Add(3); d.inv_arr.Add(7);
    d.obj_arr[3] = true; d.obj_arr[7] = true; d.obj_eff_arr1[3] = true;
    d.seen_arr[1] = true; d.seen_arr[12] = true; d.code_arr[2] = true; d.door_arr[4] = true;
    d.resume = true;
    return d;
  }

  static double MicrosecondsPer(int iterations, Action action) {
    for (int i = 0; i < Math.Min(iterations, 1000); i++) action(); // warm up the JIT
    var watch = Stopwatch.StartNew();
    for (int i = 0; i < iterations; i++) action();
    return watch.Elapsed.TotalMilliseconds * 1000.0 / iterations;
  }

  static void Time(int iterations, string dir) {
    var data = Typical();
    var formatter = new BinaryFormatter();
    byte[] bytes;
    using (var buffer = new MemoryStream()) { formatter.Serialize(buffer, data); bytes = buffer.ToArray(); }
    string path = Path.Combine(dir, "save_bench.txt"), temporary = path + ".tmp";

    double serialise = MicrosecondsPer(iterations, () => {
      using (var buffer = new MemoryStream()) formatter.Serialize(buffer, data);
    });
    double parse = MicrosecondsPer(iterations, () => {
      using (var buffer = new MemoryStream(bytes)) formatter.Deserialize(buffer);
    });
    // The same durable replacement as the game's: temporary file, flush to disk, rename.
    double write = MicrosecondsPer(Math.Max(1, iterations / 100), () => {
      using (var file = new FileStream(temporary, FileMode.Create)) {
        formatter.Serialize(file, data);
        file.Flush(true);
      }
      if (File.Exists(path)) File.Delete(path);
      File.Move(temporary, path);
    });
    File.Delete(path);
    Console.WriteLine("stream bytes: " + bytes.Length);
    Console.WriteLine("serialise: {0:F2} us", serialise);
    Console.WriteLine("parse: {0:F2} us", parse);
    Console.WriteLine("write file (fsync, rename): {0:F2} us", write);
  }

  public static void Main(string[] a) {
    if (a.Length == 3 && a[0] == "time") { Time(int.Parse(a[1]), a[2]); return; }
    if (a.Length == 4 && a[0] == "write") {
      var data = FromJson(File.ReadAllText(a[1]), int.Parse(a[3]));
      using (var f = File.Create(a[2])) new BinaryFormatter().Serialize(f, data);
      return;
    }
    Console.Error.WriteLine("usage: SaveBench.exe time ITERATIONS DIR | write JSON OUT CAPACITY");
    Environment.Exit(2);
  }
}
